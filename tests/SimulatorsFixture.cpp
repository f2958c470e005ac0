// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatorsFixture.h"

#include "platform/Paths.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QTest>

const QString kAircraft = QStringLiteral("/SimObjects/Airplanes/Corvale Wide-Body/aircraft.cfg");
const QString kPayload = QStringLiteral("/SimObjects/Airplanes/Corvale Wide-Body/load.ksv");
const QString kWineSim = QStringLiteral(".wine/drive_c/Program Files/Velmora/Velmora Flight");
const QString kProtonSim =
    QStringLiteral(".steam/debian-installation/steamapps/compatdata/2760/pfx/drive_c/Tarrow Skies");
const QString kSteamLink = QStringLiteral(".steam/steam -> debian-installation");

QString Vdf(const QStringList& libraries)
{
    QString text = QStringLiteral("\"libraryfolders\"\n{\n");
    for (qsizetype i = 0; i < libraries.size(); ++i)
        text += QStringLiteral("\t\"%1\"\n\t{\n\t\t\"path\"\t\t\"%2\"\n\t}\n")
                    .arg(i)
                    .arg(QString(libraries[i]).replace(u'\\', QStringLiteral("\\\\")));
    return text + u'}';
}

const QString kPrefixSteam = QStringLiteral(".wine/drive_c/Program Files (x86)/Steam");
const QString kPrefixSteamSim = kPrefixSteam + "/steamapps/common/Tarrow Skies";
const QString kDriveDSim = QStringLiteral("Games/SteamLibrary/steamapps/common/Velmora Flight");
const QStringList kPrefixSteamHome{
    kPrefixSteamSim + kAircraft,
    kPrefixSteam + "/steamapps/libraryfolders.vdf := " +
        Vdf({R"(C:\Program Files (x86)\Steam)", R"(D:\SteamLibrary)"}),
    ".wine/dosdevices/c: -> ../drive_c",
    ".wine/dosdevices/d: -> ~/Games",
    ".wine/dosdevices/z: -> /",
    kDriveDSim + kAircraft};
QString UserCfg(const QString& packages)
{
    return QStringLiteral("Graphics {\r\n\tVersion 1.1.0\r\n\tFullScreen 1\r\n}\r\n"
                          "Sound {\r\n\tMusic 0\r\n}\r\nInstalledPackagesPath \"%1\"\r\n")
        .arg(packages);
}

const QString kProton2020 = QStringLiteral(".local/share/Steam/steamapps/compatdata/1250410/pfx");
const QString kProton2024 = QStringLiteral(".local/share/Steam/steamapps/compatdata/2537590/pfx");
const QString kSteamUserCfg2020 = QStringLiteral(
    "/drive_c/users/steamuser/AppData/Roaming/Microsoft Flight Simulator/UserCfg.opt");
const QString kSteamUserCfg2024 = QStringLiteral(
    "/drive_c/users/steamuser/AppData/Roaming/Microsoft Flight Simulator 2024/UserCfg.opt");
const QString kAircraftSim = QStringLiteral(".wine/drive_c/Brisk Wings");
const QString kAircraftCfg = QStringLiteral("/Aircraft/Corvale Wide-Body/aircraft.cfg");

void SimulatorsFixture::init()
{
    AppFixture::init();
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    oldHome_ = qgetenv("HOME");
    qputenv("HOME", NativePath(Home()));
    qunsetenv("WINEPREFIX");
}

void SimulatorsFixture::cleanup()
{
    qputenv("HOME", oldHome_);
    // A file dialog may have made a folder of the home the current one, which Windows does
    // not let go: the harness moves away from it first.
    AppFixture::cleanup();
    home_.reset();
}

void SimulatorsFixture::Build(const QStringList& entries)
{
    for (const QString& entry : entries) {
        QString path = entry;
        QString target;
        QString text;
        bool utf16 = false;
        if (const qsizetype at = entry.indexOf(QStringLiteral(" -> ")); at >= 0) {
            path = entry.left(at);
            target = entry.mid(at + 4).replace(u'~', Home());
        } else if (const qsizetype at = entry.indexOf(QStringLiteral(" :=utf16 ")); at >= 0) {
            path = entry.left(at);
            text = entry.mid(at + 9).replace(u'~', Home());
            utf16 = true;
        } else if (const qsizetype at = entry.indexOf(QStringLiteral(" := ")); at >= 0) {
            path = entry.left(at);
            text = entry.mid(at + 4).replace(u'~', Home());
        }
        const QString full = Home() + u'/' + path;
        QVERIFY(QDir().mkpath(QFileInfo(full).absolutePath()));
        if (!target.isEmpty())
            QVERIFY2(QFile::link(target, full), qPrintable(full));
        else if (path.endsWith(u'/'))
            QVERIFY(QDir().mkpath(full));
        else if (utf16)
            WriteFile(full,
                      QByteArray("\xff\xfe") +
                          QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
        else
            WriteFile(full, text.toUtf8());
    }
}

QStringList SimulatorsFixture::InHome(const QStringList& paths) const
{
    QStringList full;
    for (const QString& path : paths)
        full.append(Home() + u'/' + path);
    return full;
}

QStringList SimulatorsFixture::ShownSideBar(QFileDialog& dialog)
{
    // A screen reader reads an entry's accessible text where it has one, else its name
    // (Qt's item views); the side bar draws what it reads.
    auto* sideBar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    const QAbstractItemModel* model = sideBar ? sideBar->model() : nullptr;
    if (!model)
        return {QStringLiteral("no side bar")};
    const QList<QUrl> urls = dialog.sidebarUrls();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        QString name = index.data(Qt::AccessibleTextRole).toString();
        if (name.isEmpty())
            name = index.data(Qt::DisplayRole).toString();
        shown.append(urls.value(row).toLocalFile() + u'|' + name);
    }
    return shown;
}
