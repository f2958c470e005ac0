#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace {
QString& StoredExecutablePath()
{
    static QString path;
    return path;
}
} // namespace

QString WindowsDirectory()
{
    QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
        dir = QDir::homePath() + QStringLiteral("/.config");
    QDir().mkpath(dir);
    return dir;
}

void InitExecutablePath()
{
    QString path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // After an upgrade while running, the link names the replaced file.
    const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    StoredExecutablePath() = path;
}

QString ExecutablePath()
{
    if (StoredExecutablePath().isEmpty())
        InitExecutablePath();
    return StoredExecutablePath();
}
