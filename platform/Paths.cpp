// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray& StoredExecutablePath()
{
    static QByteArray path;
    return path;
}
} // namespace

QString WindowsDirectory()
{
    QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
        dir = QDir::homePath() + QStringLiteral("/.config");
    // Asked for at every read of the settings file: one look when the folder is there
    // (mkpath would try to create it first and then look).
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        QDir().mkpath(dir);
    return dir;
}

void InitExecutablePath(const QByteArray& link)
{
    QByteArray path(PATH_MAX, '\0');
    const ssize_t size = ::readlink(link.constData(), path.data(), size_t(path.size()));
    path.truncate(size > 0 ? size : 0);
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

QString ResolveSymbolicLinks(const QString& path)
{
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}
