// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileCopy.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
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
    int Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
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

int ReadWhole(int fd, QByteArray& bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        bytes.append(buffer, n);
    }
}

int WriteWhole(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

// What the file holds on disk now, read back through its own descriptor.
int ReadBack(int fd, QByteArray& bytes)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    return ReadWhole(fd, bytes);
}

// Writes the temporary copy and checks it; 0 or the errno.
int FillTemporary(int fd, const QByteArray& bytes, mode_t mode)
{
    if (const int error = WriteWhole(fd, bytes))
        return error;
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        return errno;
    QByteArray written;
    if (const int error = ReadBack(fd, written))
        return error;
    return written == bytes ? 0 : EIO;
}

int SyncFolder(const QByteArray& folder)
{
    const Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return errno;
    // Some file systems cannot sync a folder at all; that is no failure of the copy.
    if (::fsync(dir.get()) != 0 && errno != EINVAL)
        return errno;
    return 0;
}
} // namespace

int CopyFileOnce(const QString& source, const QString& copy)
{
    const QByteArray target = QFile::encodeName(copy);
    if (const int existing = ExistingCopy(target); existing != ENOENT)
        return existing;

    QByteArray bytes;
    struct stat st {};
    {
        Fd in(::open(QFile::encodeName(source).constData(),
                     O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (in.get() < 0)
            return errno;
        if (::fstat(in.get(), &st) != 0)
            return errno;
        if (!S_ISREG(st.st_mode))
            return EINVAL;
        if (const int error = ReadWhole(in.get(), bytes))
            return error;
    }

    const QByteArray folder = QFile::encodeName(QFileInfo(copy).absolutePath());
    QByteArray temporary = target + ".tmp-XXXXXX";
    Fd out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0)
        return errno;
    int error = FillTemporary(out.get(), bytes, st.st_mode & 07777);
    if (error == 0)
        error = out.Close();
    // link() never replaces an existing name: a copy made meanwhile stays as it is.
    if (error == 0 && ::link(temporary.constData(), target.constData()) != 0)
        error = errno == EEXIST ? ExistingCopy(target) : errno;
    ::unlink(temporary.constData());
    if (error != 0)
        return error;
    return SyncFolder(folder);
}
