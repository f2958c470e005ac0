// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileAttributes.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
template <typename Change> bool ChangeMode(const QString& path, Change change)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false;
    const mode_t old = st.st_mode & 07777;
    const mode_t mode = change(old);
    return mode == old || ::chmod(name.constData(), mode) == 0;
}
} // namespace

bool SetFileReadOnly(const QString& path)
{
    return ChangeMode(path, [](mode_t mode) { return mode & ~mode_t(0222); });
}

bool SetFileNormal(const QString& path)
{
    return ChangeMode(path, [](mode_t mode) { return mode | S_IWUSR; });
}

FileStatus StatusOf(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    FileStatus status;
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        status.error = errno;
        return status;
    }
    status.regular = S_ISREG(st.st_mode);
    status.mode = st.st_mode & 07777;
    status.size = st.st_size;
    // Non-blocking, so that a FIFO put in the file's place cannot hang the program.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    status.readable = fd >= 0;
    if (fd >= 0)
        ::close(fd);
    return status;
}

bool RestoreMode(const QString& path, unsigned mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode & 07777)) == 0;
}

qint64 RegularFileSize(const QString& path)
{
    const FileStatus status = StatusOf(path);
    return status.error == 0 && status.regular ? status.size : -1;
}
