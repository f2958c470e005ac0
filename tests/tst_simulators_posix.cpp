// SPDX-License-Identifier: GPL-3.0-or-later
// The simulators of a Linux home, found under Wine and Steam's Proton through symbolic
// links as Wine and Steam make them, and the open dialog that offers them.
#include "SimulatorsFixture.h"
#include "controls/FileDialog.h"
#include "platform/SimulatorFolders.h"
#include "ui/form1/Unit1.h"

#include <QFileDialog>
#include <QTest>
#include <QUrl>

class TestSimulatorsPosix : public SimulatorsFixture {
    Q_OBJECT
private slots:
    void search_data();
    void search();
    void sideBarOffersTheSimulators_data();
    void sideBarOffersTheSimulators();
};

void TestSimulatorsPosix::search_data()
{
    QTest::addColumn<QStringList>("home");
    QTest::addColumn<QString>("winePrefix"); // $WINEPREFIX, in the home
    QTest::addColumn<QStringList>("found");  // in the home, in this order

    QTest::newRow("an empty home") << QStringList{} << "" << QStringList{};
    QTest::newRow("prefixes without a simulator")
        << QStringList{".wine/drive_c/Program Files/Common Files/System/",
                       ".wine/drive_c/windows/system32/", ".wine/dosdevices/z: -> /",
                       ".local/share/Steam/steamapps/compatdata/480/pfx/drive_c/users/steamuser/",
                       ".local/share/Steam/steamapps/common/Some Game/data/"}
        << "" << QStringList{};
    QTest::newRow("Wine, and Proton through ~/.steam/steam")
        << QStringList{kWineSim + kAircraft, kProtonSim + kAircraft, kSteamLink} << ""
        << QStringList{kWineSim, kProtonSim};
    QTest::newRow("$WINEPREFIX") << QStringList{"Games/velmora/drive_c/Velmora Flight" + kAircraft}
                                 << "Games/velmora"
                                 << QStringList{"Games/velmora/drive_c/Velmora Flight"};
    QTest::newRow("$WINEPREFIX naming ~/.wine: found once")
        << QStringList{kWineSim + kAircraft} << ".wine" << QStringList{kWineSim};
    QTest::newRow("~/.steam/steam and ~/.local/share/Steam, one library: found once")
        << QStringList{".local/share/Steam/steamapps/compatdata/9/pfx/drive_c/Tarrow Skies" +
                           kAircraft,
                       ".steam/steam -> ../.local/share/Steam"}
        << "" << QStringList{".local/share/Steam/steamapps/compatdata/9/pfx/drive_c/Tarrow Skies"};
    QTest::newRow("another Steam library, listed in libraryfolders.vdf")
        << QStringList{".local/share/Steam/steamapps/libraryfolders.vdf := "
                       "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"~/.local/share/"
                       "Steam\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"~/Games/Steam\"\n\t}\n}\n",
                       "Games/Steam/steamapps/compatdata/9/pfx/drive_c/Tarrow Skies" + kAircraft}
        << "" << QStringList{"Games/Steam/steamapps/compatdata/9/pfx/drive_c/Tarrow Skies"};
    QTest::newRow("a game folder of a Steam library")
        << QStringList{".local/share/Steam/steamapps/common/Tarrow Skies" + kAircraft} << ""
        << QStringList{".local/share/Steam/steamapps/common/Tarrow Skies"};
    QTest::newRow("one to three folders under drive_c, not four")
        << QStringList{".wine/drive_c/Program Files/Maker/Series/Deep Sim/SimObjects/",
                       ".wine/drive_c/Program Files/Maker/Third/SimObjects/",
                       ".wine/drive_c/Program Files/Second/SimObjects/",
                       ".wine/drive_c/First/SimObjects/"}
        << ""
        << QStringList{".wine/drive_c/First", ".wine/drive_c/Program Files/Maker/Third",
                       ".wine/drive_c/Program Files/Second"};
    QTest::newRow("SimObjects in another case")
        << QStringList{".wine/drive_c/Velmora Flight/simobjects/airplanes/"} << ""
        << QStringList{".wine/drive_c/Velmora Flight"};
    QTest::newRow("a link out of the prefix is not followed")
        << QStringList{".wine/drive_c/Program Files/Elsewhere -> ~/Outside",
                       "Outside/Velmora Flight/SimObjects/", ".wine/dosdevices/z: -> /"}
        << "" << QStringList{};
    QTest::newRow("a link within the prefix is followed")
        << QStringList{".wine/drive_c/Program Files/Velmora -> ../../moved/Velmora",
                       ".wine/moved/Velmora/Velmora Flight/SimObjects/"}
        << "" << QStringList{".wine/moved/Velmora/Velmora Flight"};
    QTest::newRow("a Windows Steam client in a Wine prefix, a library on its D: drive")
        << kPrefixSteamHome << "" << QStringList{kPrefixSteamSim, kDriveDSim};
    // The same paths sent elsewhere (another prefix's D:, /, ~) would lead to ~/Elsewhere.
    QTest::newRow("libraries that the prefix cannot name are not looked for")
        << QStringList{kPrefixSteam + "/steamapps/libraryfolders.vdf := " +
                           Vdf({"E:~/Elsewhere", R"(C:\..\..\Elsewhere)", "~/Elsewhere"}),
                       ".wine/dosdevices/z: -> /",
                       "Elsewhere/steamapps/common/Velmora Flight" + kAircraft}
        << "" << QStringList{};
    QTest::newRow("a library on Z:, the whole system as the prefix sees it")
        << QStringList{kPrefixSteam + "/steamapps/libraryfolders.vdf := " + Vdf({"Z:~/Elsewhere"}),
                       ".wine/dosdevices/z: -> /",
                       "Elsewhere/steamapps/common/Velmora Flight" + kAircraft}
        << "" << QStringList{"Elsewhere/steamapps/common/Velmora Flight"};
    QTest::newRow("Aircraft folders of aircraft folders with their aircraft.cfg")
        << QStringList{kAircraftSim + kAircraftCfg,
                       ".wine/drive_c/Tarrow Skies/AIRCRAFT/Common Textures/",
                       ".wine/drive_c/Tarrow Skies/AIRCRAFT/Corvale/Aircraft.CFG",
                       ".wine/drive_c/Some Game/Aircraft/Textures/",
                       ".wine/drive_c/Other Game/Aircraft/aircraft.cfg",
                       ".local/share/Steam/steamapps/common/Velmora Flight" + kAircraftCfg}
        << ""
        << QStringList{kAircraftSim, ".wine/drive_c/Tarrow Skies",
                       ".local/share/Steam/steamapps/common/Velmora Flight"};
}

void TestSimulatorsPosix::search()
{
    QFETCH(QStringList, home);
    QFETCH(QString, winePrefix);
    QFETCH(QStringList, found);
    Build(home);
    QCOMPARE(SimulatorFoldersOfHome(Home(),
                                    winePrefix.isEmpty() ? QString() : Home() + u'/' + winePrefix),
             InHome(found));
}

void TestSimulatorsPosix::sideBarOffersTheSimulators_data()
{
    QTest::addColumn<QStringList>("home");
    QTest::addColumn<bool>("openDialog"); // else the save dialog
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("open dialog, Wine and Proton")
        << QStringList{kWineSim + kAircraft, kProtonSim + kAircraft, kSteamLink} << true
        << QStringList{kWineSim, kProtonSim};
    QTest::newRow("open dialog, a Steam client in a Wine prefix, an Aircraft folder")
        << kPrefixSteamHome + QStringList{kAircraftSim + kAircraftCfg} << true
        << QStringList{kAircraftSim, kPrefixSteamSim, kDriveDSim};
    QTest::newRow("open dialog, a home without a simulator")
        << QStringList{".wine/drive_c/Program Files/Common Files/"} << true << QStringList{};
    QTest::newRow("save dialog") << QStringList{kWineSim + kAircraft} << false << QStringList{};
}

void TestSimulatorsPosix::sideBarOffersTheSimulators()
{
    QFETCH(QStringList, home);
    QFETCH(bool, openDialog);
    QFETCH(QStringList, offered);
    Build(home);
    FileDialog* dialog = openDialog ? Form1->OpenDialog1.Get() : Form1->SaveDialog1.Get();
    const QList<QUrl> own = dialog->sidebarUrls();
    QList<QUrl> expected = own;
    for (const QString& folder : offered)
        expected.append(QUrl::fromLocalFile(Home() + u'/' + folder));
    QList<QUrl> shown;
    dialogs.inspectFileDialog = [&shown](QFileDialog& d) { shown = d.sidebarUrls(); };
    // Twice: each opening searches afresh and offers each simulator once.
    for (int i = 0; i < 2; ++i) {
        dialogs.fileAnswers = {QString()};
        dialog->Execute();
        QCOMPARE(shown, expected);
        // Qt keeps the side bar in its settings: only the dialog's own entries go there.
        QCOMPARE(dialog->sidebarUrls(), own);
    }
}

QTEST_MAIN(TestSimulatorsPosix)
#include "tst_simulators_posix.moc"
