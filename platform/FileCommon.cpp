// SPDX-License-Identifier: GPL-3.0-or-later
// What the file operations share, and the small ones: reading a whole file, the check
// before a write, creating a missing file.
#include "platform/FileCommon.h"

#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {
std::atomic<SyncCall> syncCall{nullptr};
} // namespace

int ReadAll(const FileHandle& file, qint64 limit, QByteArray& bytes, qint64 expected)
{
    bytes.clear();
    // A file of the size expected is read straight into the array, in one piece: a copy
    // through the buffer below costs as much as the read itself. What follows it (nothing,
    // unless the file grew meanwhile) comes through the buffer.
    if (expected > 0) {
        const qint64 want = std::min(expected, limit + 1);
        bytes.resize(want);
        qint64 done = 0;
        const int error = ReadSome(file, 0, bytes.data(), want, done);
        bytes.resize(error ? 0 : done);
        if (error)
            return error;
        if (done == 0)
            return 0;
    }
    char buffer[65536];
    while (bytes.size() <= limit) {
        const qint64 want = std::min<qint64>(sizeof buffer, limit + 1 - bytes.size());
        qint64 done = 0;
        if (const int error = ReadSome(file, bytes.size(), buffer, want, done))
            return error;
        if (done == 0)
            return 0;
        bytes.append(buffer, done);
    }
    return 0;
}

int WriteAll(const FileHandle& file, qint64 offset, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        qint64 done = 0;
        const qint64 at = offset == kAtEnd ? kAtEnd : offset + written;
        if (const int error =
                WriteSome(file, at, bytes.constData() + written, bytes.size() - written, done))
            return error;
        if (done == 0)
            return EIO;
        written += done;
    }
    return 0;
}

int Sync(const FileHandle& file)
{
    const SyncCall call = syncCall.load();
    const int error = call ? call(file) : FlushFile(file);
    return error == EINVAL || error == EROFS ? 0 : error;
}

int SyncFolder(const QByteArray& folder)
{
    FileHandle dir;
    if (const int error = OpenFolder(folder, dir))
        return error;
    return Sync(dir);
}

int RenameWhenFree(const QByteArray& from, const QByteArray& to)
{
    // Another program holding the file (the simulator, an editor, a virus scanner) keeps it
    // only for a moment as a rule: the rename is tried again for two seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        const int error = RenameReplacing(from, to);
        if (error != EBUSY || std::chrono::steady_clock::now() >= deadline)
            return error;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool SameFile(const FileHandle& file, const FileInfo& info)
{
    FileInfo now;
    return InfoOf(file, now) == 0 && now.id == info.id;
}

WholeFile ReadWholeFile(const QByteArray& path, qint64 sizeLimit)
{
    WholeFile whole;
    FileHandle file;
    if (const int error = OpenFile(path, Access::Read, Creation::Existing, 0, file)) {
        // Only a file that is surely not there reads as a new, empty one; anything else
        // may hide content that a rewrite would destroy.
        whole.state = error == ENOENT || error == ENOTDIR ? WholeFile::State::Missing
                                                          : WholeFile::State::Unreadable;
        return whole;
    }
    FileInfo info;
    whole.state = WholeFile::State::Unreadable;
    // The size is looked at first, so that an oversized file costs no reading.
    if (InfoOf(file, info) == 0 && info.kind == FileKind::Regular && info.size <= sizeLimit &&
        ReadAll(file, sizeLimit, whole.bytes, info.size) == 0 && whole.bytes.size() <= sizeLimit)
        whole.state = WholeFile::State::Read;
    else
        whole.bytes.clear();
    return whole;
}

int WriteRefusal(const QByteArray& path)
{
    const QByteArray name = ResolveSymbolicLinks(path);
    FileInfo info;
    const int error = InfoOf(name, info);
    if (error == 0) {
        if (info.kind == FileKind::Folder)
            return EISDIR;
        if (info.kind != FileKind::Regular || (info.mode & 0222) == 0 || !MayWrite(name))
            return EACCES;
        return 0;
    }
    if (error != ENOENT)
        return error;
    const QByteArray folder = FolderOf(name);
    if (const int folderError = InfoOf(folder, info))
        return folderError;
    if (info.kind != FileKind::Folder)
        return ENOTDIR;
    return MayChangeFolder(folder) ? 0 : EACCES;
}

NotFlushedError::NotFlushedError(const QByteArray& path, int errnoValue)
    : AppError(QStringLiteral("The new content of %1 is in place, but it could not be flushed "
                              "to the disk (%2): a power loss may still undo it")
                   .arg(ShownPath(path), FileErrorMessage(errnoValue, ShownPath(path))))
{
}

void CreateFileIfMissing(const QByteArray& path)
{
    FileInfo info;
    if (InfoOf(path, info) == 0)
        return;
    FileHandle file;
    const int error = OpenFile(path, Access::Write, Creation::New, 0644, file);
    if (error != 0 && error != EEXIST)
        RaiseFileError(error, ShownPath(path));
}

void SetSyncCall(SyncCall call)
{
    syncCall.store(call);
}
