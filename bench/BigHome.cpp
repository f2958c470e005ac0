// SPDX-License-Identifier: GPL-3.0-or-later
#include "BigHome.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {
class Builder {
public:
    explicit Builder(const QString& home) : home_(home) {}

    void Folder(const QString& path)
    {
        // Each folder on the way counts once.
        QString at = home_;
        for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
            at += u'/' + part;
            if (!QDir(at).exists()) {
                ok_ = QDir().mkdir(at) && ok_;
                ++folders_;
            }
        }
    }

    void File(const QString& path, const QByteArray& text)
    {
        Folder(path.left(path.lastIndexOf(u'/')));
        QFile file(home_ + u'/' + path);
        ok_ = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && ok_;
    }

    void Link(const QString& path, const QString& target)
    {
        Folder(path.left(path.lastIndexOf(u'/')));
        ok_ = QFile::link(target, home_ + u'/' + path) && ok_;
    }

    // A Wine prefix as Wine makes it, with `programs` programs installed.
    void WinePrefix(const QString& prefix, const QString& user, int programs)
    {
        for (const char* folder :
             {"windows/system32/drivers", "windows/syswow64", "windows/Fonts", "windows/temp",
              "windows/inf", "windows/help", "ProgramData/Microsoft/Windows",
              "Program Files/Common Files/System", "Program Files (x86)/Common Files",
              "Program Files/Internet Explorer", "Program Files/Windows Media Player"})
            Folder(prefix + QStringLiteral("/drive_c/") + QLatin1StringView(folder));
        const QString profile = prefix + QStringLiteral("/drive_c/users/") + user;
        for (const char* folder :
             {"AppData/Roaming/Microsoft", "AppData/Local/Temp", "Documents", "Desktop"})
            Folder(profile + u'/' + QLatin1StringView(folder));
        Link(prefix + QStringLiteral("/dosdevices/c:"), QStringLiteral("../drive_c"));
        Link(prefix + QStringLiteral("/dosdevices/z:"), QStringLiteral("/"));
        for (int i = 0; i < programs; ++i)
            Folder(prefix + QStringLiteral("/drive_c/Program Files/Program %1/bin").arg(i));
    }

    int Result() const { return ok_ ? folders_ : -1; }

private:
    QString home_;
    int folders_ = 0;
    bool ok_ = true;
};

QByteArray UserCfg(const char* packages)
{
    return QByteArray("Graphics {\r\n\tVersion 1.1.0\r\n}\r\nInstalledPackagesPath \"") + packages +
           "\"\r\n";
}
} // namespace

QString BigHomeWinePrefix(const QString& home)
{
    return home + QStringLiteral("/.local/share/wineprefixes/prefix0");
}

int BuildBigHome(const QString& home)
{
    Builder b(home);
    b.WinePrefix(QStringLiteral(".wine"), QStringLiteral("pilot"), 150);
    for (int i = 0; i < 19; ++i)
        b.WinePrefix(QStringLiteral(".local/share/wineprefixes/prefix%1").arg(i),
                     QStringLiteral("pilot"), 150);

    const QString steamapps = QStringLiteral(".local/share/Steam/steamapps");
    b.Link(QStringLiteral(".steam/steam"), home + QStringLiteral("/.local/share/Steam"));
    for (int i = 0; i < 300; ++i)
        b.Folder(steamapps + QStringLiteral("/common/Game %1/data").arg(i));
    // The editions of the current simulator, each a Proton prefix with its UserCfg.opt; the
    // 2020 edition's packages on the prefix's D:, the 2024 edition's on its C:.
    QStringList games;
    for (int i = 0; i < 38; ++i)
        games.append(QString::number(1000000 + i * 10));
    games << QStringLiteral("1250410") << QStringLiteral("2537590");
    for (const QString& game : std::as_const(games))
        b.WinePrefix(steamapps + QStringLiteral("/compatdata/") + game + QStringLiteral("/pfx"),
                     QStringLiteral("steamuser"), 0);
    const QString roaming = QStringLiteral("/pfx/drive_c/users/steamuser/AppData/Roaming/");
    b.File(steamapps + "/compatdata/1250410" + roaming + "Microsoft Flight Simulator/UserCfg.opt",
           UserCfg(R"(D:\Flight\Packages)"));
    b.Link(steamapps + QStringLiteral("/compatdata/1250410/pfx/dosdevices/d:"),
           home + QStringLiteral("/Games"));
    b.File(steamapps + "/compatdata/2537590" + roaming +
               "Microsoft Flight Simulator 2024/UserCfg.opt",
           UserCfg(R"(C:\Packages)"));
    for (const char* folder :
         {"Games/Flight/Packages/Community", "Games/Flight/Packages/Official/Steam",
          ".local/share/Steam/steamapps/compatdata/2537590/pfx/drive_c/Packages/Community",
          ".local/share/Steam/steamapps/compatdata/2537590/pfx/drive_c/Packages/Community2024",
          ".local/share/Steam/steamapps/compatdata/2537590/pfx/drive_c/Packages/Official2024"})
        b.Folder(QLatin1StringView(folder));
    return b.Result();
}
