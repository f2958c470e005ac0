// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/WindowsPaths.h"

#include <QDir>
#include <QStringList>

bool IsWindowsPath(const QString& path)
{
    if (path.size() < 3 || path[1] != u':' || (path[2] != u'\\' && path[2] != u'/'))
        return false;
    const char16_t letter = path[0].toLower().unicode();
    return letter >= u'a' && letter <= u'z';
}

QString HostPath(const QString& written)
{
    const QString path = QDir::fromNativeSeparators(written);
    return QDir::isAbsolutePath(path) ? path : QString();
}

QString PrefixPath(const QString& prefix, const QString& windowsPath)
{
    if (!IsWindowsPath(windowsPath))
        return QString();
    const QStringList parts =
        windowsPath.mid(3).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (parts.contains(QStringLiteral("..")))
        return QString();
    const QChar letter = windowsPath[0].toLower();
    QString path = letter == u'c' ? prefix + QStringLiteral("/drive_c")
                                  : prefix + QStringLiteral("/dosdevices/") + letter + u':';
    for (const QString& part : parts)
        path += u'/' + part;
    return path;
}
