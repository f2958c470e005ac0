// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/UserCfgOpt.h"

#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>

namespace {
// A UserCfg.opt holds the simulator's settings, a few kilobytes.
constexpr qint64 kMaxUserCfgBytes = 1024 * 1024;

const QLatin1StringView kKey("InstalledPackagesPath");
} // namespace

QString InstalledPackagesPath(const QByteArray& text)
{
    // Qt knows the byte-order marks, and drops the one it recognises.
    QStringDecoder decode(QStringConverter::encodingForData(text).value_or(QStringConverter::Utf8));
    const QString decoded = decode(text);
    for (QStringView line : QStringView(decoded).split(u'\n')) {
        line = line.trimmed();
        if (!line.startsWith(kKey, Qt::CaseInsensitive))
            continue;
        QStringView value = line.mid(kKey.size());
        // The key stands alone: "InstalledPackagesPathOld" is another one.
        if (value.isEmpty() || !value.front().isSpace())
            continue;
        value = value.trimmed();
        if (value.startsWith(u'"')) {
            const qsizetype end = value.indexOf(u'"', 1);
            if (end < 0)
                return QString(); // cut off inside its quotes: no path to trust
            value = value.mid(1, end - 1);
        }
        return value.toString();
    }
    return QString();
}

QString InstalledPackagesPathOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxUserCfgBytes)
        return QString();
    // A file that grows while it is read is cut at the limit, and then not taken.
    const QByteArray text = file.read(kMaxUserCfgBytes + 1);
    return text.size() > kMaxUserCfgBytes ? QString() : InstalledPackagesPath(text);
}
