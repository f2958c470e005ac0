// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileAttributes.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <cerrno>

namespace {
template <typename Change> bool ChangeMode(const QString& path, Change change)
{
    const QByteArray name = NativePath(path);
    FileInfo info;
    if (InfoOf(name, info) != 0)
        return false;
    const unsigned mode = change(info.mode);
    return mode == info.mode || SetMode(name, mode) == 0;
}
} // namespace

bool SetFileReadOnly(const QString& path)
{
    if (const int error = SetPlainAttributes(ResolveSymbolicLinks(NativePath(path)), true);
        error != ENOTSUP)
        return error == 0;
    return ChangeMode(path, [](unsigned mode) { return mode & ~0222u; });
}

bool SetFileNormal(const QString& path)
{
    if (const int error = SetPlainAttributes(ResolveSymbolicLinks(NativePath(path)), false);
        error != ENOTSUP)
        return error == 0;
    return ChangeMode(path, [](unsigned mode) { return mode | 0200u; });
}

FileStatus StatusOf(const QString& path)
{
    const QByteArray name = NativePath(path);
    FileStatus status;
    FileInfo info;
    if (const int error = InfoOf(name, info)) {
        status.error = error;
        return status;
    }
    status.regular = info.kind == FileKind::Regular;
    status.mode = info.mode;
    status.size = info.size;
    FileHandle file;
    status.readable = OpenFile(name, Access::Read, Creation::Existing, 0, file) == 0;
    return status;
}

bool RestoreMode(const QString& path, unsigned mode)
{
    return SetMode(NativePath(path), mode & 07777) == 0;
}

qint64 RegularFileSize(const QString& path)
{
    const FileStatus status = StatusOf(path);
    return status.error == 0 && status.regular ? status.size : -1;
}

bool IsRegularFile(const QByteArray& path)
{
    FileInfo info;
    return InfoOf(path, info) == 0 && info.kind == FileKind::Regular;
}

bool IsFolder(const QByteArray& path)
{
    FileInfo info;
    return InfoOf(path, info) == 0 && info.kind == FileKind::Folder;
}

QList<QByteArray> NamesInFolder(const QByteArray& path)
{
    QList<QByteArray> names;
    if (ListFolder(path, names) != 0)
        names.clear();
    return names;
}

bool LastWriteFileTime(const QByteArray& path, qint64& fileTime)
{
    return LastWriteTime(path, fileTime) == 0;
}
