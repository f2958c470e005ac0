// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file's content whole (by a rename that keeps what the file is, else in
// place), and the untouched copy made once.
#include "platform/FileCommon.h"
#include "platform/FileErrors.h"
#include "platform/FileTemporary.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <atomic>
#include <cerrno>

namespace {
std::atomic<ExchangeCall> exchangeCall{nullptr};

int Exchange(const QByteArray& from, const QByteArray& to)
{
    const ExchangeCall call = exchangeCall.load();
    return call ? call(from, to) : ExchangeNames(from, to);
}

// What an exchange says where the system or the file system cannot swap names.
bool CannotExchange(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Gives the new file the old one's mode, extended attributes (ACL included), owner and
// group, in this order: a change of owner may take away the right to change the rest.
// EPERM when any of it does not take.
int CarryIdentity(const FileHandle& file, const FileInfo& old, const Attributes& attributes)
{
    if (const int error = SetMode(file, old.mode))
        return error;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (const int error = SetAttribute(file, it.key(), it.value()))
            return error;
    }
    // What the folder gave the new file (an inherited ACL) and the old one lacks goes.
    Attributes now;
    if (const int error = ReadAttributes(file, now))
        return error;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!attributes.contains(it.key())) {
            if (const int error = RemoveAttribute(file, it.key()))
                return error;
        }
    }
    FileInfo info;
    if (const int error = InfoOf(file, info))
        return error;
    if (info.owner != old.owner || info.group != old.group) {
        if (const int error = SetOwner(file, old.owner, old.group))
            return error;
    }
    // A change of owner clears the set-id bits.
    if (const int error = InfoOf(file, info))
        return error;
    if (info.mode != old.mode)
        static_cast<void>(SetMode(file, old.mode));
    if (const int error = InfoOf(file, info))
        return error;
    return info.owner == old.owner && info.group == old.group && info.mode == old.mode ? 0 : EPERM;
}

enum class Outcome {
    Done,
    Failed,      // nothing changed
    NotPossible, // nothing changed, and the file is to be written in place
    NotFlushed,  // the new file is in place, but the folder could not be flushed
};

// The new content in a temporary file beside the target, flushed, then renamed over it.
// With `old` the target exists and the rename is NotPossible unless the new file can take
// its place unnoticed. `flushError`: the errno of the failed folder flush (NotFlushed).
Outcome ReplaceByRename(const QByteArray& target, const FileInfo* old, const QByteArray& bytes,
                        int& flushError)
{
    const QByteArray folder = FolderOf(target);
    Attributes attributes;
    if (old &&
        (!MayChangeFolder(folder) || old->links != 1 || ReadAttributes(target, attributes) != 0))
        return Outcome::NotPossible;

    // A new file gets the mode a plain creation gives it; a replacement starts private.
    Temporary temporary(target, old ? 0600 : 0666);
    if (temporary.Error() != 0)
        return old ? Outcome::NotPossible : Outcome::Failed;
    const FileHandle& file = temporary.File();
    if (WriteAll(file, 0, bytes) != 0)
        return Outcome::Failed;
    if (old && CarryIdentity(file, *old, attributes) != 0)
        return Outcome::NotPossible;
    if (Sync(file) != 0 || temporary.GiveName() != 0)
        return Outcome::Failed;
    const QByteArray& name = temporary.Name();

    // Exchanged, the old file stays at hand under the temporary name until the folder is
    // on the disk, and can be put back. A file system that cannot exchange gets a plain
    // rename, after which the old file is gone.
    bool exchanged = false;
    if (old) {
        const int error = Exchange(name, target);
        exchanged = error == 0;
        if (!exchanged && !CannotExchange(error))
            // A sticky folder keeps other users' files from being renamed over.
            return error == EPERM || error == EACCES ? Outcome::NotPossible : Outcome::Failed;
    }
    if (!exchanged) {
        if (const int error = RenameWhenFree(name, target)) {
            return old && (error == EPERM || error == EACCES) ? Outcome::NotPossible
                                                              : Outcome::Failed;
        }
        temporary.NameGone();
    }
    // From here on the target holds the new content. When the folder does not reach the
    // disk, the old state comes back where it can (the old file swapped back, a new file
    // removed); where it cannot, the new content stays and the failed flush is reported.
    // Closing the temporary removes what is left under its name: the old file after an
    // exchange, the new content after one swapped back.
    if (const int error = SyncFolder(folder)) {
        if (!old) {
            if (RemoveName(target) == 0)
                return Outcome::Failed;
        } else if (exchanged && Exchange(name, target) == 0) {
            return Outcome::Failed;
        }
        flushError = error;
        return Outcome::NotFlushed;
    }
    return Outcome::Done;
}

// Writes the new content over the old file from its start, cuts it to its new length last
// and flushes it; on any failure the old bytes go back. What remains at risk: a kill or a
// power loss before the flush can leave new bytes followed by the tail of the old ones
// (never a file cut short or emptied), which is why the rename is preferred.
int ReplaceInPlace(const QByteArray& target, const FileInfo& old, const QByteArray& bytes)
{
    FileHandle file;
    if (const int error = OpenFile(target, Access::ReadWrite, Creation::Existing, 0, file))
        return error;
    QByteArray before;
    // Only a file whose old bytes are known can be written over.
    if (!SameFile(file, old))
        return ENOENT;
    if (const int error = ReadAll(file, kWhole, before))
        return error;
    const auto write = [&file](const QByteArray& content) {
        if (const int error = WriteAll(file, 0, content))
            return error;
        if (const int error = Truncate(file, content.size()))
            return error;
        return Sync(file);
    };
    const int error = write(bytes);
    if (error != 0)
        static_cast<void>(write(before));
    return error;
}

// 0 when our copy already holds the name: a regular file of the source's owner or of
// ours. EISDIR when a folder holds it, EEXIST when anything else does; ENOENT when the
// name is free; another errno when that cannot be told.
int ExistingCopy(const QByteArray& copy, quint32 sourceOwner)
{
    FileInfo info;
    if (const int error = LinkInfoOf(copy, info))
        return error;
    if (info.kind == FileKind::Regular &&
        (info.owner == sourceOwner || OwnedByThisUser(info.owner)))
        return 0;
    return info.kind == FileKind::Folder ? EISDIR : EEXIST;
}

// Writes the temporary copy and checks it against what its own handle reads back.
int FillCopy(const FileHandle& file, const QByteArray& bytes, unsigned mode)
{
    if (const int error = WriteAll(file, 0, bytes))
        return error;
    if (const int error = SetMode(file, mode))
        return error;
    if (const int error = Sync(file))
        return error;
    QByteArray written;
    if (const int error = ReadAll(file, kWhole, written))
        return error;
    return written == bytes ? 0 : EIO;
}
} // namespace

void ReplaceFileContent(const QByteArray& path, const QByteArray& bytes)
{
    if (WriteRefusal(path) != 0)
        RaiseWriteError(ShownPath(path));
    const QByteArray target = ResolveSymbolicLinks(path);
    FileInfo old;
    const int error = InfoOf(target, old);
    const bool exists = error == 0;
    if (!exists && error != ENOENT)
        RaiseWriteError(ShownPath(path));
    RemoveStaleTemporaries(target, exists ? old.owner : CurrentUser());
    int flushError = 0;
    switch (ReplaceByRename(target, exists ? &old : nullptr, bytes, flushError)) {
    case Outcome::Done:
        return;
    case Outcome::NotFlushed:
        throw NotFlushedError(path, flushError);
    case Outcome::Failed:
        RaiseWriteError(ShownPath(path));
    case Outcome::NotPossible:
        if (!exists || ReplaceInPlace(target, old, bytes) != 0)
            RaiseWriteError(ShownPath(path));
        return;
    }
}

namespace {
int CopyOnce(const QByteArray& source, const QByteArray& copy)
{
    FileHandle in;
    if (const int error = OpenFile(source, Access::Read, Creation::Existing, 0, in))
        return error;
    FileInfo info;
    if (const int error = InfoOf(in, info))
        return error;
    if (info.kind != FileKind::Regular)
        return EINVAL;
    RemoveStaleTemporaries(copy, CurrentUser());
    if (const int existing = ExistingCopy(copy, info.owner); existing != ENOENT)
        return existing;

    QByteArray bytes;
    if (const int error = ReadAll(in, kWhole, bytes))
        return error;
    Temporary temporary(copy, 0600);
    if (const int error = temporary.Error())
        return error;
    if (const int error = FillCopy(temporary.File(), bytes, info.mode))
        return error;
    // A link never replaces an existing name: a copy made meanwhile stays as it is.
    if (const int error = temporary.LinkAs(copy))
        return error == EEXIST ? ExistingCopy(copy, info.owner) : error;
    return SyncFolder(FolderOf(copy));
}
} // namespace

NotOurCopyError::NotOurCopyError(const QByteArray& copy)
    : AppError(QStringLiteral("%1 was not made by Kestavo: it is not a plain file, or it "
                              "belongs to another user")
                   .arg(ShownPath(copy)))
{
}

NoKeptCopyError::NoKeptCopyError(const QByteArray& copy)
    : AppError(QStringLiteral("%1 is not there").arg(ShownPath(copy)))
{
}

void CopyFileOnce(const QByteArray& source, const QByteArray& copy)
{
    const int error = CopyOnce(source, copy);
    if (error == EEXIST)
        throw NotOurCopyError(copy);
    if (error != 0)
        RaiseFileError(error, ShownPath(copy));
}

void RestoreKeptCopy(const QByteArray& copy, const QByteArray& file, qint64 sizeLimit)
{
    FileInfo target;
    if (const int error = InfoOf(file, target))
        RaiseFileError(error, ShownPath(file));
    if (target.kind != FileKind::Regular)
        RaiseWriteError(ShownPath(file));
    switch (const int existing = ExistingCopy(copy, target.owner)) {
    case 0:
        break;
    case ENOENT:
        throw NoKeptCopyError(copy);
    case EEXIST:
    case EISDIR:
        throw NotOurCopyError(copy);
    default:
        RaiseFileError(existing, ShownPath(copy));
    }
    // Read through a handle that cannot follow a link put in the copy's place meanwhile,
    // and only while the name still holds the file that was judged ours.
    FileHandle in;
    if (const int error =
            OpenFile(copy, Access::Read, Creation::Existing, 0, in, Links::NoFollow)) {
        if (error == ELOOP)
            throw NotOurCopyError(copy);
        RaiseFileError(error, ShownPath(copy));
    }
    FileInfo kept;
    FileInfo named;
    if (const int error = InfoOf(in, kept))
        RaiseFileError(error, ShownPath(copy));
    if (kept.kind != FileKind::Regular || LinkInfoOf(copy, named) != 0 || !(named.id == kept.id))
        throw NotOurCopyError(copy);
    QByteArray bytes;
    if (const int error = ReadAll(in, sizeLimit, bytes))
        RaiseFileError(error, ShownPath(copy));
    if (bytes.size() > sizeLimit)
        RaiseWriteError(ShownPath(file));

    // After a save the file is read-only: writable for the write, then as the copy is.
    if (const int error = SetMode(file, target.mode | 0200))
        RaiseWriteError(ShownPath(file));
    try {
        ReplaceFileContent(file, bytes);
    } catch (const NotFlushedError&) {
        static_cast<void>(SetMode(file, kept.mode));
        throw;
    } catch (...) {
        static_cast<void>(SetMode(file, target.mode));
        throw;
    }
    if (SetMode(file, kept.mode) != 0)
        RaiseWriteError(ShownPath(file));
}

void SetExchangeCall(ExchangeCall call)
{
    exchangeCall.store(call);
}
