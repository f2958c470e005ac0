// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileErrors.h"

#include "platform/AppError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {
bool FolderExists(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat st {};
    return ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

QString FileErrorMessage(int errnoValue, const QString& path)
{
    switch (errnoValue) {
    case ENOENT:
        // A missing folder is a bad name, not a missing file.
        if (FolderExists(path))
            return QStringLiteral("File not found");
        return QStringLiteral("Invalid filename");
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return QStringLiteral("Invalid filename");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many open files");
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return QStringLiteral("File access denied");
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return QStringLiteral("Disk full");
    default:
        return QStringLiteral("I/O error %1").arg(errnoValue);
    }
}

void RaiseFileError(int errnoValue, const QString& path)
{
    throw AppError(FileErrorMessage(errnoValue, path));
}

void RaiseWriteError(const QString& path)
{
    throw AppError(QStringLiteral("Unable to write to %1").arg(path));
}
