// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileWrite.h"

#include "platform/FileErrors.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {
using Attributes = QMap<QByteArray, QByteArray>;

std::atomic<SyncCall> syncCall{nullptr};

// Enough for any file: ReadAll reads it whole.
constexpr qint64 kWhole = std::numeric_limits<qint64>::max() - 1;

// A descriptor closed on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failing close is seen; 0 or the errno.
    int Close() { return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

private:
    int fd_;
};

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray FolderOf(const QByteArray& name)
{
    return Native(QFileInfo(QFile::decodeName(name)).absolutePath());
}

// Checked with the effective ids and capabilities, as the write itself will be (plain
// access(2), and so QFileInfo, asks with the real ones).
bool MayAccess(const QByteArray& name, int mode)
{
    return ::faccessat(AT_FDCWD, name.constData(), mode, AT_EACCESS) == 0;
}

bool SameFile(int fd, const struct stat& st)
{
    struct stat now {};
    return ::fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

// 0 or the errno of a failed flush. Where there is nothing to flush (EINVAL, EROFS: what
// fsync says of a file or folder that does not support it) there is nothing lost either.
int Sync(int fd)
{
    const SyncCall call = syncCall.load();
    if ((call ? call(fd) : ::fsync(fd)) == 0)
        return 0;
    return errno == EINVAL || errno == EROFS ? 0 : errno;
}

int SyncFolder(const QByteArray& folder)
{
    const Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return errno;
    return Sync(dir.get());
}

// Writes all of `data` through `put(from, count, done)` (a write or pwrite call), going on
// after short writes and interruptions; 0 or the errno. A write that moves nothing is an
// I/O error, not a reason to try forever.
template <typename Put> int WriteAll(const char* data, qsizetype size, Put put)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = put(data + done, static_cast<size_t>(size - done), done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

int WriteAt(int fd, const char* data, qsizetype size, off_t offset)
{
    return WriteAll(data, size, [fd, offset](const char* from, size_t count, qsizetype done) {
        return ::pwrite(fd, from, count, offset + done);
    });
}

// The whole file from its start, up to `limit` + 1 bytes; 0 or the errno of a read error.
int ReadAll(int fd, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    char buffer[65536];
    while (bytes.size() <= limit) {
        const qint64 want = std::min<qint64>(sizeof buffer, limit + 1 - bytes.size());
        const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(want), bytes.size());
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.append(buffer, n);
    }
    return 0;
}

// Every extended attribute of a file (ACLs are among them, as system.posix_acl_*);
// false when they cannot all be read. `fd` < 0: by name.
bool ReadAttributes(int fd, const QByteArray& name, Attributes& out)
{
    const auto list = [&](char* buffer, size_t size) {
        return fd >= 0 ? ::flistxattr(fd, buffer, size)
                       : ::listxattr(name.constData(), buffer, size);
    };
    const auto get = [&](const char* key, void* buffer, size_t size) {
        return fd >= 0 ? ::fgetxattr(fd, key, buffer, size)
                       : ::getxattr(name.constData(), key, buffer, size);
    };
    out.clear();
    ssize_t size = list(nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP; // a file system without them: there are none
    QByteArray names(size, '\0');
    size = list(names.data(), static_cast<size_t>(names.size()));
    if (size < 0)
        return false;
    names.truncate(size);
    for (const QByteArray& key : names.split('\0')) {
        if (key.isEmpty())
            continue;
        ssize_t length = get(key.constData(), nullptr, 0);
        if (length < 0)
            return false;
        QByteArray value(length, '\0');
        length = get(key.constData(), value.data(), static_cast<size_t>(value.size()));
        if (length < 0)
            return false;
        value.truncate(length);
        out.insert(key, value);
    }
    return true;
}

// Gives the new file the old one's mode, extended attributes (ACL included), owner and
// group, in this order: a change of owner may take away the right to change the rest.
// False when any of it does not take.
bool CarryIdentity(int fd, const struct stat& old, const Attributes& attributes)
{
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (::fsetxattr(fd, it.key().constData(), it.value().constData(),
                        static_cast<size_t>(it.value().size()), 0) != 0)
            return false;
    }
    // What the folder gave the new file (an inherited ACL) and the old one lacks goes.
    Attributes now;
    if (!ReadAttributes(fd, QByteArray(), now))
        return false;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!attributes.contains(it.key()) && ::fremovexattr(fd, it.key().constData()) != 0)
            return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    if ((st.st_uid != old.st_uid || st.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // A change of owner clears the set-id bits.
    if (::fstat(fd, &st) != 0)
        return false;
    if ((st.st_mode & 07777) != (old.st_mode & 07777))
        static_cast<void>(::fchmod(fd, old.st_mode & 07777));
    return ::fstat(fd, &st) == 0 && st.st_uid == old.st_uid && st.st_gid == old.st_gid &&
           (st.st_mode & 07777) == (old.st_mode & 07777);
}

// A new file beside `target`, named after it, open for writing and reading back.
int CreateTemporary(const QByteArray& target, mode_t mode, QByteArray& name)
{
    const QByteArray folder = FolderOf(target);
    const QByteArray base = Native(QFileInfo(QFile::decodeName(target)).fileName());
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + base + ".kestavo-" +
               QByteArray::number(
                   (unsigned(::getpid()) << 12) ^ ++counter ^ unsigned(::time(nullptr)), 36);
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

enum class Outcome { Done, Failed, NotPossible };

// The new content in a temporary file beside the target, flushed, then renamed over it.
// With `old` the target exists and the rename is NotPossible unless the new file can take
// its place unnoticed.
Outcome ReplaceByRename(const QByteArray& target, const struct stat* old, const QByteArray& bytes)
{
    const QByteArray folder = FolderOf(target);
    Attributes attributes;
    if (old && (!MayAccess(folder, W_OK | X_OK) || old->st_nlink != 1 ||
                !ReadAttributes(-1, target, attributes)))
        return Outcome::NotPossible;

    QByteArray temporary;
    // A new file gets the mode a plain creation gives it; a replacement starts private.
    const int fd = CreateTemporary(target, old ? 0600 : 0666, temporary);
    if (fd < 0)
        return old ? Outcome::NotPossible : Outcome::Failed;
    const auto discard = [&](Outcome outcome) {
        ::close(fd);
        ::unlink(temporary.constData());
        return outcome;
    };
    if (WriteAt(fd, bytes.constData(), bytes.size(), 0) != 0)
        return discard(Outcome::Failed);
    if (old && !CarryIdentity(fd, *old, attributes))
        return discard(Outcome::NotPossible);
    if (Sync(fd) != 0)
        return discard(Outcome::Failed);
    if (::close(fd) != 0) {
        ::unlink(temporary.constData());
        return Outcome::Failed;
    }

    // Exchanged, the old file stays at hand under the temporary name until the folder is
    // on the disk, and can be put back. A file system that cannot exchange gets a plain
    // rename, after which a failed folder flush can only be reported.
    bool exchanged = false;
    if (old) {
        exchanged = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(),
                                RENAME_EXCHANGE) == 0;
        if (!exchanged && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            ::unlink(temporary.constData());
            // A sticky folder keeps other users' files from being renamed over.
            return errno == EPERM || errno == EACCES ? Outcome::NotPossible : Outcome::Failed;
        }
    }
    if (!exchanged && ::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return old && (error == EPERM || error == EACCES) ? Outcome::NotPossible : Outcome::Failed;
    }
    if (SyncFolder(folder) != 0) {
        if (exchanged && ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(),
                                     RENAME_EXCHANGE) == 0)
            ::unlink(temporary.constData());
        else if (!old)
            ::unlink(target.constData());
        return Outcome::Failed;
    }
    if (exchanged)
        ::unlink(temporary.constData()); // the old file
    return Outcome::Done;
}

// Writes the new content over the old file from its start, cuts it to its new length last
// and flushes it; on any failure the old bytes go back. What remains at risk: a kill or a
// power loss before the flush can leave new bytes followed by the tail of the old ones
// (never a file cut short or emptied), which is why the rename is preferred.
bool ReplaceInPlace(const QByteArray& target, const struct stat& old, const QByteArray& bytes)
{
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    QByteArray before;
    // Only a file whose old bytes are known can be written over.
    if (!SameFile(fd, old) || ReadAll(fd, kWhole, before) != 0) {
        ::close(fd);
        return false;
    }
    const auto write = [fd](const QByteArray& content) {
        return WriteAt(fd, content.constData(), content.size(), 0) == 0 &&
               ::ftruncate(fd, content.size()) == 0 && Sync(fd) == 0;
    };
    const bool written = write(bytes);
    if (!written)
        static_cast<void>(write(before));
    ::close(fd);
    return written;
}

// Cuts a file back to its old length after a failed append. It is the last resort: when it
// fails too nothing is left to do, and the append's own error is what the user sees.
void CutBack(int fd, off_t size)
{
    [[maybe_unused]] const int ignored = ::ftruncate(fd, size);
}

// An open file the report is appended to. Each step reports the errno of its failing
// call; Undo() takes everything written back.
class AppendFile {
public:
    explicit AppendFile(const QString& path) : path_(path), name_(Native(path)) {}
    ~AppendFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    int Open()
    {
        // O_NONBLOCK: a FIFO in the file's place must not hang the program.
        constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        for (int attempt = 0; attempt < 8; ++attempt) {
            fd_ = ::open(name_.constData(), flags);
            if (fd_ >= 0)
                break;
            if (errno != ENOENT)
                return errno;
            fd_ = ::open(name_.constData(), flags | O_CREAT | O_EXCL, 0666);
            if (fd_ >= 0) {
                created_ = true;
                break;
            }
            if (errno != EEXIST)
                return errno;
            // Created by someone else meanwhile: append to theirs.
        }
        if (fd_ < 0)
            return EEXIST;
        if (::fstat(fd_, &st_) != 0)
            return errno;
        // Only a regular file can be cut back.
        if (!S_ISREG(st_.st_mode))
            return S_ISDIR(st_.st_mode) ? EISDIR : EACCES;
        oldSize_ = st_.st_size;
        return 0;
    }

    int Write(const QByteArray& bytes)
    {
        const int fd = fd_;
        const auto put = [fd](const char* from, size_t count, qsizetype) {
            return ::write(fd, from, count);
        };
        if (const int error = WriteAll(bytes.constData(), bytes.size(), put))
            return error;
        // Some file systems report a full disk only when the data reaches it.
        return Sync(fd_);
    }

    int Close()
    {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR)
            return errno;
        return 0;
    }

    // Best effort: the file as it was before Open().
    void Undo()
    {
        if (created_) {
            if (fd_ >= 0)
                ::close(std::exchange(fd_, -1));
            // Only the file this call made, not one put in its place since.
            struct stat now {};
            if (::stat(name_.constData(), &now) == 0 && now.st_dev == st_.st_dev &&
                now.st_ino == st_.st_ino)
                ::unlink(name_.constData());
            return;
        }
        if (oldSize_ < 0)
            return; // nothing was written
        if (fd_ >= 0) {
            CutBack(fd_, oldSize_);
            return;
        }
        // Closed already: reach the same file again by its name.
        const int fd = ::open(name_.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return;
        if (SameFile(fd, st_))
            CutBack(fd, oldSize_);
        ::close(fd);
    }

    [[noreturn]] void Fail(int error)
    {
        Undo();
        RaiseFileError(error, path_);
    }

private:
    QString path_;
    QByteArray name_;
    int fd_ = -1;
    bool created_ = false;
    struct stat st_ {};
    off_t oldSize_ = -1;
};

// 0 when a regular file already holds the name; EISDIR when a folder does, EEXIST when
// anything else does; ENOENT when the name is free; another errno when that cannot be told.
int ExistingCopy(const QByteArray& copy)
{
    struct stat st {};
    if (::lstat(copy.constData(), &st) != 0)
        return errno;
    if (S_ISREG(st.st_mode))
        return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
}

// Writes the temporary copy and checks it against what its own descriptor reads back;
// 0 or the errno.
int FillCopy(int fd, const QByteArray& bytes, mode_t mode)
{
    if (const int error = WriteAt(fd, bytes.constData(), bytes.size(), 0))
        return error;
    if (::fchmod(fd, mode) != 0)
        return errno;
    if (const int error = Sync(fd))
        return error;
    QByteArray written;
    if (const int error = ReadAll(fd, kWhole, written))
        return error;
    return written == bytes ? 0 : EIO;
}
} // namespace

WholeFile ReadWholeFile(const QString& path, qint64 sizeLimit)
{
    WholeFile file;
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Only a file that is surely not there reads as a new, empty one; anything else
        // may hide content that a rewrite would destroy.
        file.state = errno == ENOENT || errno == ENOTDIR ? WholeFile::State::Missing
                                                         : WholeFile::State::Unreadable;
        return file;
    }
    struct stat st {};
    file.state = WholeFile::State::Unreadable;
    // The size is looked at first, so that an oversized file costs no reading.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= sizeLimit &&
        ReadAll(fd, sizeLimit, file.bytes) == 0 && file.bytes.size() <= sizeLimit)
        file.state = WholeFile::State::Read;
    else
        file.bytes.clear();
    ::close(fd);
    return file;
}

int WriteRefusal(const QString& path)
{
    const QByteArray name = Native(ResolveSymbolicLinks(path));
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || !MayAccess(name, W_OK))
            return EACCES;
        return 0;
    }
    if (errno != ENOENT)
        return errno;
    const QByteArray folder = FolderOf(name);
    if (::stat(folder.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    return MayAccess(folder, W_OK | X_OK) ? 0 : EACCES;
}

void ReplaceFileContent(const QString& path, const QByteArray& bytes)
{
    if (WriteRefusal(path) != 0)
        RaiseWriteError(path);
    const QByteArray target = Native(ResolveSymbolicLinks(path));
    struct stat st {};
    if (::stat(target.constData(), &st) != 0) {
        if (errno != ENOENT || ReplaceByRename(target, nullptr, bytes) != Outcome::Done)
            RaiseWriteError(path);
        return;
    }
    switch (ReplaceByRename(target, &st, bytes)) {
    case Outcome::Done:
        return;
    case Outcome::Failed:
        RaiseWriteError(path);
    case Outcome::NotPossible:
        if (!ReplaceInPlace(target, st, bytes))
            RaiseWriteError(path);
        return;
    }
}

void AppendWhole(const QString& path, const QByteArray& bytes)
{
    AppendFile file(ResolveSymbolicLinks(path));
    if (const int error = file.Open())
        file.Fail(error);
    if (const int error = file.Write(bytes))
        file.Fail(error);
    if (const int error = file.Close())
        file.Fail(error);
}

void CreateFileIfMissing(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return;
        RaiseFileError(errno, path);
    }
    ::close(fd);
}

int CopyFileOnce(const QString& source, const QString& copy)
{
    const QByteArray target = Native(copy);
    if (const int existing = ExistingCopy(target); existing != ENOENT)
        return existing;

    QByteArray bytes;
    struct stat st {};
    {
        const Fd in(
            ::open(Native(source).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (in.get() < 0)
            return errno;
        if (::fstat(in.get(), &st) != 0)
            return errno;
        if (!S_ISREG(st.st_mode))
            return EINVAL;
        if (const int error = ReadAll(in.get(), kWhole, bytes))
            return error;
    }

    QByteArray temporary;
    Fd out(CreateTemporary(target, 0600, temporary));
    if (out.get() < 0)
        return errno;
    int error = FillCopy(out.get(), bytes, st.st_mode & 07777);
    if (error == 0)
        error = out.Close();
    // link() never replaces an existing name: a copy made meanwhile stays as it is.
    if (error == 0 && ::link(temporary.constData(), target.constData()) != 0)
        error = errno == EEXIST ? ExistingCopy(target) : errno;
    ::unlink(temporary.constData());
    if (error != 0)
        return error;
    return SyncFolder(FolderOf(target));
}

void SetSyncCall(SyncCall call)
{
    syncCall.store(call);
}
