// SPDX-License-Identifier: GPL-3.0-or-later
// The file calls of platform/FileSystem.h on Linux: descriptors, fsync, flock, renameat2,
// O_TMPFILE and extended attributes.
#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
int Fd(const FileHandle& file)
{
    return static_cast<int>(file.Native());
}

// 0 when the call returned 0, else its errno; an interruption is tried again.
template <typename Call> int Checked(Call call)
{
    for (;;) {
        if (call() == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

FileKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISLNK(mode))
        return FileKind::Link;
    return FileKind::Other;
}

void Fill(const struct stat& st, FileInfo& info)
{
    info.kind = KindOf(st.st_mode);
    info.size = st.st_size;
    info.mode = st.st_mode & 07777;
    info.owner = st.st_uid;
    info.group = st.st_gid;
    info.links = st.st_nlink;
    info.id = {quint64(st.st_dev), quint64(st.st_ino)};
}

template <typename Stat> int Info(Stat call, FileInfo& info)
{
    struct stat st {};
    if (const int error = Checked([&] { return call(st); }))
        return error;
    Fill(st, info);
    return 0;
}

// Up to `size` bytes through one call; the count, or -1 with errno.
template <typename Call> int Transfer(Call call, qint64& done)
{
    for (;;) {
        const ssize_t n = call();
        if (n >= 0) {
            done = n;
            return 0;
        }
        if (errno != EINTR) {
            done = 0;
            return errno;
        }
    }
}

// The extended attributes, through `list` (flistxattr, listxattr) and `get`.
template <typename List, typename Get> int ReadAll(List list, Get get, Attributes& out)
{
    out.clear();
    ssize_t size = list(nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP ? 0 : errno; // a file system without them: there are none
    QByteArray names(size, '\0');
    size = list(names.data(), static_cast<size_t>(names.size()));
    if (size < 0)
        return errno;
    names.truncate(size);
    for (const QByteArray& key : names.split('\0')) {
        if (key.isEmpty())
            continue;
        ssize_t length = get(key.constData(), nullptr, 0);
        if (length < 0)
            return errno;
        QByteArray value(length, '\0');
        length = get(key.constData(), value.data(), static_cast<size_t>(value.size()));
        if (length < 0)
            return errno;
        value.truncate(length);
        out.insert(key, value);
    }
    return 0;
}
} // namespace

FileHandle::~FileHandle()
{
    Close();
}

int FileHandle::Close()
{
    if (native_ == kNone)
        return 0;
    // The descriptor is gone even when close reports an interruption.
    if (::close(static_cast<int>(std::exchange(native_, kNone))) != 0 && errno != EINTR)
        return errno;
    return 0;
}

int InfoOf(const FileHandle& file, FileInfo& info)
{
    return Info([&](struct stat& st) { return ::fstat(Fd(file), &st); }, info);
}

int InfoOf(const QByteArray& path, FileInfo& info)
{
    return Info([&](struct stat& st) { return ::stat(path.constData(), &st); }, info);
}

int LinkInfoOf(const QByteArray& path, FileInfo& info)
{
    return Info([&](struct stat& st) { return ::lstat(path.constData(), &st); }, info);
}

int LastWriteTime(const QByteArray& path, qint64& fileTime)
{
    struct stat st {};
    if (const int error = Checked([&] { return ::stat(path.constData(), &st); }))
        return error;
    // The FILETIME of the Unix epoch, and 10^7 ticks a second.
    constexpr qint64 kUnixEpoch = 116444736000000000;
    fileTime = kUnixEpoch + qint64(st.st_mtim.tv_sec) * 10000000 + st.st_mtim.tv_nsec / 100;
    return 0;
}

quint32 CurrentUser()
{
    return ::geteuid();
}

bool OwnedByThisUser(quint32 owner)
{
    return owner == CurrentUser();
}

void SetOwnerCall(OwnerCall)
{
    // The owner is the file's uid, which tests as root change for real.
}

int OpenFile(const QByteArray& path, Access access, Creation creation, unsigned mode,
             FileHandle& file, Links links)
{
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (access) {
    case Access::Read:
        flags |= O_RDONLY;
        break;
    case Access::Write:
        flags |= O_WRONLY;
        break;
    case Access::ReadWrite:
        flags |= O_RDWR;
        break;
    case Access::Append:
        flags |= O_WRONLY | O_APPEND;
        break;
    }
    if (creation == Creation::New)
        flags |= O_CREAT | O_EXCL;
    else if (creation == Creation::Either)
        flags |= O_CREAT;
    if (links == Links::NoFollow)
        flags |= O_NOFOLLOW;
    for (;;) {
        const int fd = ::open(path.constData(), flags, mode_t(mode));
        if (fd >= 0) {
            file = FileHandle(fd);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

int OpenFolder(const QByteArray& path, FileHandle& folder)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    folder = FileHandle(fd);
    return 0;
}

int CreateUnnamedFile(const QByteArray& folder, unsigned mode, FileHandle& file)
{
    const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode_t(mode));
    if (fd >= 0) {
        file = FileHandle(fd);
        return 0;
    }
    // EISDIR and EINVAL: a kernel or a file system without unnamed files.
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? ENOTSUP : errno;
}

int NameUnnamedFile(const FileHandle& file, const QByteArray& name)
{
    // Through /proc, which needs no privilege (AT_EMPTY_PATH would).
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(Fd(file));
    return Checked([&] {
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
    });
}

int ReadSome(const FileHandle& file, qint64 offset, char* buffer, qint64 size, qint64& done)
{
    return Transfer([&] { return ::pread(Fd(file), buffer, size_t(size), off_t(offset)); }, done);
}

int WriteSome(const FileHandle& file, qint64 offset, const char* data, qint64 size, qint64& done)
{
    if (offset == kAtEnd)
        return Transfer([&] { return ::write(Fd(file), data, size_t(size)); }, done);
    return Transfer([&] { return ::pwrite(Fd(file), data, size_t(size), off_t(offset)); }, done);
}

int Truncate(const FileHandle& file, qint64 size)
{
    return Checked([&] { return ::ftruncate(Fd(file), off_t(size)); });
}

int FlushFile(const FileHandle& file)
{
    return Checked([&] { return ::fsync(Fd(file)); });
}

int TryLock(const FileHandle& file)
{
    return Checked([&] { return ::flock(Fd(file), LOCK_EX | LOCK_NB); });
}

int SetMode(const FileHandle& file, unsigned mode)
{
    return Checked([&] { return ::fchmod(Fd(file), mode_t(mode & 07777)); });
}

int SetMode(const QByteArray& path, unsigned mode)
{
    return Checked([&] { return ::chmod(path.constData(), mode_t(mode & 07777)); });
}

int SetPlainAttributes(const QByteArray&, bool)
{
    return ENOTSUP;
}

int SetOwner(const FileHandle& file, quint32 owner, quint32 group)
{
    return Checked([&] { return ::fchown(Fd(file), uid_t(owner), gid_t(group)); });
}

int ReadAttributes(const FileHandle& file, Attributes& attributes)
{
    const int fd = Fd(file);
    return ReadAll([fd](char* buffer, size_t size) { return ::flistxattr(fd, buffer, size); },
                   [fd](const char* key, void* buffer, size_t size) {
                       return ::fgetxattr(fd, key, buffer, size);
                   },
                   attributes);
}

int ReadAttributes(const QByteArray& path, Attributes& attributes)
{
    const char* name = path.constData();
    return ReadAll([name](char* buffer, size_t size) { return ::listxattr(name, buffer, size); },
                   [name](const char* key, void* buffer, size_t size) {
                       return ::getxattr(name, key, buffer, size);
                   },
                   attributes);
}

int SetAttribute(const FileHandle& file, const QByteArray& name, const QByteArray& value)
{
    return Checked([&] {
        return ::fsetxattr(Fd(file), name.constData(), value.constData(),
                           static_cast<size_t>(value.size()), 0);
    });
}

int RemoveAttribute(const FileHandle& file, const QByteArray& name)
{
    return Checked([&] { return ::fremovexattr(Fd(file), name.constData()); });
}

// With the effective ids and capabilities, as the write itself will be (plain access(2),
// and so QFileInfo, asks with the real ones).
bool MayWrite(const QByteArray& path)
{
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

bool MayChangeFolder(const QByteArray& folder)
{
    return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

int ListFolder(const QByteArray& folder, QList<QByteArray>& names)
{
    names.clear();
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return errno;
    errno = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    const int error = errno;
    ::closedir(dir);
    return error;
}

int MakeFolder(const QByteArray& path)
{
    return Checked([&] { return ::mkdir(path.constData(), 0777); });
}

int RenameReplacing(const QByteArray& from, const QByteArray& to)
{
    return Checked([&] { return ::rename(from.constData(), to.constData()); });
}

int ExchangeNames(const QByteArray& a, const QByteArray& b)
{
    return Checked([&] {
        return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
    });
}

int LinkName(const QByteArray& existing, const QByteArray& name)
{
    return Checked([&] { return ::link(existing.constData(), name.constData()); });
}

int RemoveName(const QByteArray& path)
{
    return Checked([&] { return ::unlink(path.constData()); });
}

int ReadLinkTarget(const QByteArray& link, QByteArray& target)
{
    target = QByteArray(PATH_MAX, '\0');
    const ssize_t size = ::readlink(link.constData(), target.data(), size_t(target.size()));
    const int error = size < 0 ? errno : 0;
    target.truncate(size > 0 ? size : 0);
    return error;
}

QByteArray CurrentFolder()
{
    QByteArray folder(PATH_MAX, '\0');
    if (!::getcwd(folder.data(), size_t(folder.size())))
        return ".";
    folder.truncate(qstrlen(folder.constData()));
    return folder;
}

int PortableErrno(int errnoValue)
{
    return errnoValue == EDQUOT ? ENOSPC : errnoValue;
}
