// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Paths.h"

#include <QFile>
#include <QList>
#include <QtGlobal>

#include <cerrno>
#include <climits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray& StoredExecutablePath()
{
    static QByteArray path;
    return path;
}

bool IsFolder(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QByteArray HomeFolder()
{
    QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return home;
    const struct passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? QByteArray(entry->pw_dir) : QByteArray("/");
}

// Takes "." and ".." out of an absolute path, by its letters as QDir::cleanPath does.
QByteArray CleanPath(const QByteArray& path)
{
    QList<QByteArray> parts;
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return '/' + parts.join('/');
}

QByteArray CurrentFolder()
{
    QByteArray folder(PATH_MAX, '\0');
    if (!::getcwd(folder.data(), size_t(folder.size())))
        return ".";
    folder.truncate(qstrlen(folder.constData()));
    return folder;
}

QByteArray ReadLink(const QByteArray& link)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t size = ::readlink(link.constData(), target.data(), size_t(target.size()));
    target.truncate(size > 0 ? size : 0);
    return target;
}
} // namespace

QByteArray WindowsDirectory()
{
    // Asked for at every read of the settings file, several times per slider step: it
    // looks at nothing on the disk.
    QByteArray dir = qgetenv("XDG_CONFIG_HOME");
    if (!dir.startsWith('/'))
        dir = HomeFolder() + "/.config";
    return dir;
}

void MakeFolders(const QByteArray& path)
{
    if (path.isEmpty() || IsFolder(path))
        return;
    const QByteArray parent = FolderOf(path);
    if (parent != path)
        MakeFolders(parent);
    ::mkdir(path.constData(), 0777);
}

void InitExecutablePath(const QByteArray& link)
{
    QByteArray path = ReadLink(link);
    // After an upgrade while running, the link names the replaced file.
    const QByteArray deleted = " (deleted)";
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    StoredExecutablePath() = path;
}

QByteArray NativeExecutablePath()
{
    if (StoredExecutablePath().isEmpty())
        InitExecutablePath();
    return StoredExecutablePath();
}

QString ExecutablePath()
{
    return QFile::decodeName(NativeExecutablePath());
}

QByteArray FolderOf(const QByteArray& path)
{
    QByteArray folder = path;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash < 0)
        return ".";
    folder.truncate(slash);
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder.isEmpty() ? QByteArray("/") : folder;
}

QByteArray FileNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray ResolveSymbolicLinks(const QByteArray& path)
{
    QByteArray name = path;
    for (int depth = 0; depth < 128; ++depth) {
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name;
        const QByteArray target = ReadLink(name);
        if (target.isEmpty())
            return name;
        QByteArray joined = target.startsWith('/') ? target : FolderOf(name) + '/' + target;
        if (!joined.startsWith('/'))
            joined = CurrentFolder() + '/' + joined;
        name = joined.startsWith('/') ? CleanPath(joined) : joined;
    }
    return path;
}
