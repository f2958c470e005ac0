// SPDX-License-Identifier: GPL-3.0-or-later
// The paths of Linux: file names as bytes, the XDG configuration folder, /proc/self/exe.
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/PathsSystem.h"

#include <QByteArrayView>
#include <QFile>
#include <QtGlobal>

#include <cstdlib>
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
    // looks at nothing on the disk, and while the variable names the folder it named
    // before, the name made then is given again (the program sets no variable while it
    // runs, and reads them on its one thread).
    thread_local QByteArray dir;
    const char* value = std::getenv("XDG_CONFIG_HOME");
    if (value && value[0] == '/') {
        if (QByteArrayView(value) != QByteArrayView(dir))
            dir = QByteArray(value);
        return dir;
    }
    return HomeFolder() + "/.config";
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
