// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileWrite.h"

#include "platform/FileErrors.h"
#include "platform/Paths.h"

#include <QFile>
#include <QMap>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {
using Attributes = QMap<QByteArray, QByteArray>;

std::atomic<SyncCall> syncCall{nullptr};
std::atomic<ExchangeCall> exchangeCall{nullptr};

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

QString Shown(const QByteArray& path)
{
    return QFile::decodeName(path);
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

// Our temporary files are named "." + the name of the file they are for + this tag +
// 16 random hex digits. Earlier versions used up to 7 base-36 digits; their leftovers
// are recognised too.
constexpr char kTemporaryTag[] = ".kestavo-";

bool IsTemporarySuffix(const QByteArray& suffix)
{
    const auto all = [&suffix](auto isDigit) {
        return std::all_of(suffix.cbegin(), suffix.cend(), isDigit);
    };
    if (suffix.size() == 16)
        return all([](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    return suffix.size() >= 1 && suffix.size() <= 7 &&
           all([](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A name nobody can guess, so that nobody can take it before us in a shared folder.
QByteArray TemporaryName(const QByteArray& target)
{
    unsigned char random[8];
    size_t done = 0;
    while (done < sizeof random) {
        const ssize_t n = ::getrandom(random + done, sizeof random - done, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return QByteArray();
        }
        done += size_t(n);
    }
    return FolderOf(target) + "/." + FileNameOf(target) + kTemporaryTag +
           QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
}

// A new file beside `target`, open for writing and reading back. It is created unnamed
// where the file system can (O_TMPFILE), so that a crash leaves nothing behind, and gets
// a name only just before it is renamed or linked; elsewhere it is created under a
// temporary name at once. It is locked from the start, so that the clean-up of another
// save (RemoveStaleTemporaries) knows it is in use. Closing it unlinks a temporary name
// that still holds it.
class Temporary {
public:
    Temporary(const QByteArray& target, mode_t mode) : target_(target)
    {
        fd_ = ::open(FolderOf(target).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        // EISDIR and EINVAL: a kernel or a file system without unnamed files.
        if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
                name_ = TemporaryName(target);
                if (name_.isEmpty())
                    break;
                fd_ = ::open(name_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                             mode);
                if (fd_ < 0 && errno != EEXIST)
                    break;
            }
        }
        error_ = fd_ < 0 ? errno : 0;
        if (fd_ < 0)
            name_.clear();
        // Where the file system has no locks, a clean-up running at this very moment may
        // take the file, and the save then fails; it loses nothing.
        if (fd_ >= 0)
            static_cast<void>(::flock(fd_, LOCK_EX | LOCK_NB));
    }
    ~Temporary()
    {
        if (!name_.isEmpty())
            ::unlink(name_.constData());
        // The content was flushed and checked before anything was renamed or linked: the
        // close has nothing left to report.
        if (fd_ >= 0)
            ::close(fd_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int Fd() const { return fd_; }
    // The errno of the failed creation.
    int Error() const { return error_; }
    // The temporary name that holds the file; empty while it has none.
    const QByteArray& Name() const { return name_; }

    // Gives the file its temporary name, when it has none yet; 0 or the errno.
    int GiveName()
    {
        for (int attempt = 0; name_.isEmpty() && attempt < 8; ++attempt) {
            const QByteArray name = TemporaryName(target_);
            if (name.isEmpty())
                return EIO;
            if (const int error = LinkUnnamed(name); error != EEXIST) {
                if (error == 0)
                    name_ = name;
                return error;
            }
        }
        return name_.isEmpty() ? EEXIST : 0;
    }

    // Links the file under `name` too, which never replaces an existing name (EEXIST);
    // 0 or the errno.
    int LinkAs(const QByteArray& name)
    {
        if (name_.isEmpty())
            return LinkUnnamed(name);
        return ::link(name_.constData(), name.constData()) == 0 ? 0 : errno;
    }

    // The temporary name was renamed away: nothing of ours is left under it.
    void NameGone() { name_.clear(); }

private:
    int LinkUnnamed(const QByteArray& name)
    {
        // Through /proc, which needs no privilege (AT_EMPTY_PATH would).
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(),
                        AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno;
    }

    QByteArray target_;
    QByteArray name_;
    int fd_ = -1;
    int error_ = 0;
};

// Removes the temporary files of `target` that a crash of an earlier save left in its
// folder: ours by their name, owned by us or by the target's owner (an old file swapped
// out by a rename belongs to its owner), and no longer in use (not locked). A file in use
// by a save that is running now stays; whatever cannot be removed stays too.
void RemoveStaleTemporaries(const QByteArray& target, uid_t targetOwner)
{
    const QByteArray folder = FolderOf(target);
    const QByteArray prefix = '.' + FileNameOf(target) + kTemporaryTag;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const struct dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || !IsTemporarySuffix(name.mid(prefix.size())))
            continue;
        const QByteArray path = folder + '/' + name;
        const Fd file(
            ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat st {};
        if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            (st.st_uid != ::geteuid() && st.st_uid != targetOwner) ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file that was locked, not one put under the name since.
        struct stat now {};
        if (::lstat(path.constData(), &now) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino)
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

int Exchange(const QByteArray& from, const QByteArray& to)
{
    if (const ExchangeCall call = exchangeCall.load())
        return call(from.constData(), to.constData());
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE);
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
Outcome ReplaceByRename(const QByteArray& target, const struct stat* old, const QByteArray& bytes,
                        int& flushError)
{
    const QByteArray folder = FolderOf(target);
    Attributes attributes;
    if (old && (!MayAccess(folder, W_OK | X_OK) || old->st_nlink != 1 ||
                !ReadAttributes(-1, target, attributes)))
        return Outcome::NotPossible;

    // A new file gets the mode a plain creation gives it; a replacement starts private.
    Temporary temporary(target, old ? 0600 : 0666);
    if (temporary.Fd() < 0)
        return old ? Outcome::NotPossible : Outcome::Failed;
    if (WriteAt(temporary.Fd(), bytes.constData(), bytes.size(), 0) != 0)
        return Outcome::Failed;
    if (old && !CarryIdentity(temporary.Fd(), *old, attributes))
        return Outcome::NotPossible;
    if (Sync(temporary.Fd()) != 0 || temporary.GiveName() != 0)
        return Outcome::Failed;
    const QByteArray& name = temporary.Name();

    // Exchanged, the old file stays at hand under the temporary name until the folder is
    // on the disk, and can be put back. A file system that cannot exchange gets a plain
    // rename, after which the old file is gone.
    bool exchanged = false;
    if (old) {
        exchanged = Exchange(name, target) == 0;
        const int error = errno;
        if (!exchanged && error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
            // A sticky folder keeps other users' files from being renamed over.
            return error == EPERM || error == EACCES ? Outcome::NotPossible : Outcome::Failed;
    }
    if (!exchanged) {
        if (::rename(name.constData(), target.constData()) != 0) {
            const int error = errno;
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
            if (::unlink(target.constData()) == 0)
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
    explicit AppendFile(const QByteArray& path) : name_(path) {}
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
        RaiseFileError(error, Shown(name_));
    }

private:
    QByteArray name_;
    int fd_ = -1;
    bool created_ = false;
    struct stat st_ {};
    off_t oldSize_ = -1;
};

// 0 when our copy already holds the name: a regular file of the source's owner or of
// ours. EISDIR when a folder holds it, EEXIST when anything else does; ENOENT when the
// name is free; another errno when that cannot be told.
int ExistingCopy(const QByteArray& copy, uid_t sourceOwner)
{
    struct stat st {};
    if (::lstat(copy.constData(), &st) != 0)
        return errno;
    if (S_ISREG(st.st_mode) && (st.st_uid == sourceOwner || st.st_uid == ::geteuid()))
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

// Takes the exclusive lock on `fd`, waiting a few seconds at most: another running copy
// of the program holds it for the moment of one save, and one that holds it longer is
// stuck, so that waiting on would only hang this one too. 0, EWOULDBLOCK when the time
// is up, or the errno of a lock that cannot be had.
int Lock(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (std::chrono::steady_clock::now() >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}
} // namespace

WholeFile ReadWholeFile(const QByteArray& path, qint64 sizeLimit)
{
    WholeFile file;
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    const Fd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        // Only a file that is surely not there reads as a new, empty one; anything else
        // may hide content that a rewrite would destroy.
        file.state = errno == ENOENT || errno == ENOTDIR ? WholeFile::State::Missing
                                                         : WholeFile::State::Unreadable;
        return file;
    }
    struct stat st {};
    file.state = WholeFile::State::Unreadable;
    // The size is looked at first, so that an oversized file costs no reading.
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= sizeLimit &&
        ReadAll(fd.get(), sizeLimit, file.bytes) == 0 && file.bytes.size() <= sizeLimit)
        file.state = WholeFile::State::Read;
    else
        file.bytes.clear();
    return file;
}

int WriteRefusal(const QByteArray& path)
{
    const QByteArray name = ResolveSymbolicLinks(path);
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

NotFlushedError::NotFlushedError(const QByteArray& path, int errnoValue)
    : AppError(QStringLiteral("The new content of %1 is in place, but it could not be flushed "
                              "to the disk (%2): a power loss may still undo it")
                   .arg(Shown(path), FileErrorMessage(errnoValue, Shown(path))))
{
}

void ReplaceFileContent(const QByteArray& path, const QByteArray& bytes)
{
    if (WriteRefusal(path) != 0)
        RaiseWriteError(Shown(path));
    const QByteArray target = ResolveSymbolicLinks(path);
    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        RaiseWriteError(Shown(path));
    RemoveStaleTemporaries(target, exists ? st.st_uid : ::geteuid());
    int flushError = 0;
    switch (ReplaceByRename(target, exists ? &st : nullptr, bytes, flushError)) {
    case Outcome::Done:
        return;
    case Outcome::NotFlushed:
        throw NotFlushedError(path, flushError);
    case Outcome::Failed:
        RaiseWriteError(Shown(path));
    case Outcome::NotPossible:
        if (!exists || !ReplaceInPlace(target, st, bytes))
            RaiseWriteError(Shown(path));
        return;
    }
}

void AppendWhole(const QByteArray& path, const QByteArray& bytes)
{
    AppendFile file(ResolveSymbolicLinks(path));
    if (const int error = file.Open())
        file.Fail(error);
    if (const int error = file.Write(bytes))
        file.Fail(error);
    if (const int error = file.Close())
        file.Fail(error);
}

void CreateFileIfMissing(const QByteArray& path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) == 0)
        return;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return;
        RaiseFileError(errno, Shown(path));
    }
    ::close(fd);
}

int CopyFileOnce(const QByteArray& source, const QByteArray& copy)
{
    const Fd in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (in.get() < 0)
        return errno;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    RemoveStaleTemporaries(copy, ::geteuid());
    if (const int existing = ExistingCopy(copy, st.st_uid); existing != ENOENT)
        return existing;

    QByteArray bytes;
    if (const int error = ReadAll(in.get(), kWhole, bytes))
        return error;
    Temporary temporary(copy, 0600);
    if (temporary.Fd() < 0)
        return temporary.Error();
    if (const int error = FillCopy(temporary.Fd(), bytes, st.st_mode & 07777))
        return error;
    // A link never replaces an existing name: a copy made meanwhile stays as it is.
    if (const int error = temporary.LinkAs(copy))
        return error == EEXIST ? ExistingCopy(copy, st.st_uid) : error;
    return SyncFolder(FolderOf(copy));
}

FileLock::FileLock(const QByteArray& path)
{
    // The folder is locked, which leaves nothing behind. Where folders cannot be locked
    // (NFS locks only files open for writing), a lock file beside the file is.
    fd_ = ::open(FolderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = fd_ >= 0 ? Lock(fd_) : errno;
    if (error != 0 && error != EWOULDBLOCK) {
        if (fd_ >= 0)
            ::close(fd_);
        const QByteArray lockFile = FolderOf(path) + "/." + FileNameOf(path) + ".lock";
        fd_ = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                     0600);
        error = fd_ >= 0 ? Lock(fd_) : errno;
    }
    if (error != 0) {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
        RaiseWriteError(Shown(path));
    }
}

FileLock::~FileLock()
{
    // Closing the last descriptor releases the lock.
    ::close(fd_);
}

void SetSyncCall(SyncCall call)
{
    syncCall.store(call);
}

void SetExchangeCall(ExchangeCall call)
{
    exchangeCall.store(call);
}
