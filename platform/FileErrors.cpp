// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileErrors.h"

#include "platform/AppError.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <QFileInfo>

#include <cerrno>

namespace {
bool FolderExists(const QString& path)
{
    FileInfo info;
    return InfoOf(NativePath(QFileInfo(path).absolutePath()), info) == 0 &&
           info.kind == FileKind::Folder;
}
} // namespace

QString FileErrorMessage(int errnoValue, const QString& path)
{
    // The codes of one system only (a quota reached) mean what a portable one does.
    switch (PortableErrno(errnoValue)) {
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
    // Another program holding the file is, to the user, a file they may not write now.
    case EBUSY:
        return QStringLiteral("File access denied");
    case ENOSPC:
    case EFBIG:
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
