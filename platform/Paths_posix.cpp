// SPDX-License-Identifier: GPL-3.0-or-later
// The paths of Linux: file names as bytes, the XDG configuration folder, /proc/self/exe.
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/PathsSystem.h"

#include <QFile>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

namespace {
QByteArray HomeFolder()
{
    QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return home;
    const struct passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? QByteArray(entry->pw_dir) : QByteArray("/");
}
} // namespace

QByteArray NativePath(const QString& path)
{
    return QFile::encodeName(path);
}

QString ShownPath(const QByteArray& path)
{
    return QFile::decodeName(path);
}

QByteArray WindowsDirectory()
{
    // Asked for at every read of the settings file, several times per slider step: it
    // looks at nothing on the disk.
    QByteArray dir = qgetenv("XDG_CONFIG_HOME");
    if (!dir.startsWith('/'))
        dir = HomeFolder() + "/.config";
    return dir;
}

qsizetype PathRootLength(const QByteArray& path)
{
    return path.startsWith('/') ? 1 : 0;
}

QByteArray ExecutablePathFromSystem(const QByteArray& link)
{
    QByteArray path;
    if (ReadLinkTarget(link.isEmpty() ? QByteArrayLiteral("/proc/self/exe") : link, path) != 0)
        return QByteArray();
    // After an upgrade while running, the link names the replaced file.
    const QByteArray deleted = " (deleted)";
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

bool IsDeviceName(const QByteArray&)
{
    // Devices live in /dev, under names of their own.
    return false;
}
