// SPDX-License-Identifier: GPL-3.0-or-later
// The simulators of a Windows machine, where Windows users have them: one in a Program Files
// folder of drive C:, one in the Steam library of the Steam that the registry names; and
// the package folders that the UserCfg.opt files in the user's %APPDATA% and %LOCALAPPDATA%
// name. The real open dialog offers them all in its side bar (under Wine, C: is the
// prefix's own drive, and the known folders are the prefix's user's).
#include "SimulatorsFixture.h"
#include "model/SimulatorSearch.h"
#include "platform/SystemPlaces.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <QUrl>

namespace {
const QString kMaker = QStringLiteral("C:/Program Files/Kestavo Test Maker");
const QString kProgramFilesSim = kMaker + QStringLiteral("/Velmora Flight");
const QString kSteam = QStringLiteral("C:/Kestavo Test Steam");
const QString kSteamSim = kSteam + QStringLiteral("/steamapps/common/Tarrow Skies");
const QString kSimAircraft = QStringLiteral("/SimObjects/Airplanes/Corvale Wide-Body");
const QString kPackages2024 = QStringLiteral("C:/Kestavo Test Packages 2024");
const QString kPackages2020 = QStringLiteral("C:/Kestavo Test Packages 2020");
// Where the Steam copy of the 2024 edition and the Store copy of the 2020 edition keep
// their UserCfg.opt, under %APPDATA% and %LOCALAPPDATA%; the folder made for each.
const QString kSteam2024 = QStringLiteral("Microsoft Flight Simulator 2024");
const QString kStore2020 = QStringLiteral("Packages/Microsoft.FlightSimulator_8wekyb3d8bbwe");

// Steam's own key, opened where Qt does not create it (its parent exists everywhere).
QSettings SteamKey()
{
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
}

// Where each folder stands among the side bar's entries ("folder|name"); -1 when it is not
// there.
qsizetype IndexOf(const QStringList& shown, const QString& folder, const QString& name)
{
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString entry = shown[i];
        const qsizetype bar = entry.lastIndexOf(u'|');
        if (entry.left(bar).compare(folder, Qt::CaseInsensitive) == 0 &&
            (name.isNull() || entry.mid(bar + 1) == name))
            return i;
    }
    return -1;
}
} // namespace

class TestWindowsSimulators : public SimulatorsFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sideBarOffersTheSimulators();

private:
    QVariant oldSteamPath_;
    QStringList made_; // the folders made outside the test's own, removed at the end
};

void TestWindowsSimulators::init()
{
    SimulatorsFixture::init();
    const SystemPlaces system = ThisSystemPlaces();
    QVERIFY(!system.appData.isEmpty() && !system.localAppData.isEmpty());
    const QString steamCfg = system.appData + u'/' + kSteam2024;
    const QString storeCfg = system.localAppData + u'/' + kStore2020;
    // A simulator's own settings are never touched.
    if (QFileInfo::exists(steamCfg) || QFileInfo::exists(storeCfg))
        QSKIP("a simulator's own UserCfg.opt is on this machine");
    made_ = {kMaker, kSteam, kPackages2024, kPackages2020, steamCfg, storeCfg};
    for (const QString& sim : {kProgramFilesSim, kSteamSim})
        QVERIFY(QDir().mkpath(sim + kSimAircraft));
    for (const QString& folder : {kPackages2024 + "/Community", kPackages2024 + "/Community2024",
                                  kPackages2020 + "/Community", storeCfg + "/LocalCache"})
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(steamCfg));
    // As the simulator may write them: UTF-8 with a byte-order mark, UTF-16 with one.
    WriteFile(steamCfg + QStringLiteral("/UserCfg.opt"),
              "\xef\xbb\xbf" + UserCfg(QDir::toNativeSeparators(kPackages2024)).toUtf8());
    const QString store = UserCfg(QDir::toNativeSeparators(kPackages2020));
    WriteFile(storeCfg + QStringLiteral("/LocalCache/UserCfg.opt"),
              "\xff\xfe" +
                  QByteArray(reinterpret_cast<const char*>(store.utf16()), store.size() * 2));
    QSettings key = SteamKey();
    oldSteamPath_ = key.value(QStringLiteral("Valve/Steam/SteamPath"));
    // As Steam writes it: lowercase, with forward slashes.
    key.setValue(QStringLiteral("Valve/Steam/SteamPath"), kSteam.toLower());
}

void TestWindowsSimulators::cleanup()
{
    if (!made_.isEmpty()) {
        QSettings key = SteamKey();
        if (oldSteamPath_.isValid())
            key.setValue(QStringLiteral("Valve/Steam/SteamPath"), oldSteamPath_);
        else
            key.remove(QStringLiteral("Valve/Steam/SteamPath"));
    }
    for (const QString& folder : std::as_const(made_))
        QDir(folder).removeRecursively();
    made_.clear();
    SimulatorsFixture::cleanup();
}

// Steam's library first, then the drives, then the package folders by their labels; each
// once, also at a second opening, and the side bar that Qt keeps keeps none of them.
void TestWindowsSimulators::sideBarOffersTheSimulators()
{
    FileDialog* dialog = Form1->OpenDialog1.Get();
    const QList<QUrl> own = dialog->sidebarUrls();
    QStringList shown;
    dialogs.inspectFileDialog = [&shown](QFileDialog& d) { shown = ShownSideBar(d); };
    for (int i = 0; i < 2; ++i) {
        dialogs.fileAnswers = {QString()};
        i == 0 ? Form1->Btn_openClick(nullptr) : Form1->LoadPayload1Click(nullptr);
        const qsizetype steam = IndexOf(shown, kSteamSim, QStringLiteral("Tarrow Skies"));
        const qsizetype programFiles =
            IndexOf(shown, kProgramFilesSim, QStringLiteral("Velmora Flight"));
        const qsizetype community2024 =
            IndexOf(shown, kPackages2024 + "/Community", QStringLiteral("Community (2024)"));
        const qsizetype only2024 = IndexOf(shown, kPackages2024 + "/Community2024",
                                           QStringLiteral("Community2024 (2024)"));
        const qsizetype community2020 =
            IndexOf(shown, kPackages2020 + "/Community", QStringLiteral("Community (2020)"));
        const QByteArray what = shown.join(QStringLiteral(", ")).toUtf8();
        QVERIFY2(steam >= own.size() && programFiles > steam, what.constData());
        QVERIFY2(community2024 > programFiles && only2024 > community2024 && community2020 > 0,
                 what.constData());
        for (const QString& folder : {kSteamSim, kPackages2024 + "/Community"})
            QCOMPARE(shown.filter(folder + u'|', Qt::CaseInsensitive).size(), 1);
    }
    delete dialog;
    QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
    QCOMPARE(qt.value(QStringLiteral("FileDialog/shortcuts")).toStringList(),
             QUrl::toStringList(own));
}

QTEST_MAIN(TestWindowsSimulators)
#include "tst_simulators_win.moc"
