// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Paths.h"

#include "platform/FileSystem.h"
#include "platform/PathsSystem.h"

#include <QList>

#include <algorithm>

namespace {
QByteArray& StoredExecutablePath()
{
    static QByteArray path;
    return path;
}

bool IsFolder(const QByteArray& path)
{
    FileInfo info;
    return InfoOf(path, info) == 0 && info.kind == FileKind::Folder;
}

// Takes "." and ".." out of an absolute path, by its letters as QDir::cleanPath does.
QByteArray CleanPath(const QByteArray& path)
{
    const qsizetype root = PathRootLength(path);
    QList<QByteArray> parts;
    for (const QByteArray& part : path.sliced(root).split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QByteArray rootPart = path.first(root);
    if (!rootPart.endsWith('/'))
        rootPart += '/';
    return rootPart + parts.join('/');
}

bool IsAbsolute(const QByteArray& path)
{
    return PathRootLength(path) > 0;
}
} // namespace

void MakeFolders(const QByteArray& path)
{
    if (path.isEmpty() || IsFolder(path))
        return;
    const QByteArray parent = FolderOf(path);
    if (parent != path)
        MakeFolders(parent);
    static_cast<void>(MakeFolder(path));
}

void InitExecutablePath(const QByteArray& link)
{
    StoredExecutablePath() = ExecutablePathFromSystem(link);
}

QByteArray NativeExecutablePath()
{
    if (StoredExecutablePath().isEmpty())
        InitExecutablePath();
    return StoredExecutablePath();
}

QString ExecutablePath()
{
    return ShownPath(NativeExecutablePath());
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype root = PathRootLength(path);
    QByteArray folder = path;
    while (folder.size() > root && folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash < 0)
        return root > 0 ? path.first(root) : QByteArray(".");
    folder.truncate(std::max(slash, root));
    while (folder.size() > root && folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder.isEmpty() ? path.first(root) : folder;
}

QByteArray FileNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray ResolveSymbolicLinks(const QByteArray& path)
{
    QByteArray name = path;
    for (int depth = 0; depth < 128; ++depth) {
        FileInfo info;
        if (LinkInfoOf(name, info) != 0 || info.kind != FileKind::Link)
            return name;
        QByteArray target;
        if (ReadLinkTarget(name, target) != 0 || target.isEmpty())
            return name;
        QByteArray joined = IsAbsolute(target) ? target : FolderOf(name) + '/' + target;
        if (!IsAbsolute(joined))
            joined = CurrentFolder() + '/' + joined;
        name = IsAbsolute(joined) ? CleanPath(joined) : joined;
    }
    return path;
}
