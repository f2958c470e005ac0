// SPDX-License-Identifier: GPL-3.0-or-later
// The simulators of a Linux home, found under Wine and Steam's Proton through symbolic
// links as Wine and Steam make them, the package folders their UserCfg.opt files name, and
// the open dialog that offers them.
#include "SimulatorsFixture.h"
#include "controls/FileDialog.h"
#include "model/SimulatorSearch.h"
#include "ui/form1/Unit1.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTest>
#include <QUrl>

class TestSimulatorsPosix : public SimulatorsFixture {
    Q_OBJECT
private slots:
    void search_data();
    void search();
    void packageFolders_data();
    void packageFolders();
    void sideBarOffersTheSimulators_data();
    void sideBarOffersTheSimulators();
    void searchedOncePerRun();
    void sideBarDrawsTheLabels();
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

// The package folders that the UserCfg.opt files of the Wine and Proton prefixes name, as
// paths of each prefix, with the labels that tell them apart; the simulators come first.
void TestSimulatorsPosix::packageFolders_data()
{
    QTest::addColumn<QStringList>("home");
    QTest::addColumn<QStringList>("places"); // "folder in the home|label", in this order

    QTest::newRow("a Proton prefix of the 2020 edition, its packages on the prefix's D:")
        << QStringList{kProton2020 + kSteamUserCfg2020 + " := " + UserCfg(R"(D:\Flight\Packages)"),
                       kProton2020 + "/dosdevices/d: -> ~/Games",
                       "Games/Flight/Packages/Community/", "Games/Flight/Packages/Official/"}
        << QStringList{"Games/Flight/Packages/Community|Community (2020)"};
    QTest::newRow("the 2024 edition's Community and Community2024, on the prefix's C:")
        << QStringList{kProton2024 + kSteamUserCfg2024 + " := " + UserCfg(R"(C:\Packages)"),
                       kProton2024 + "/drive_c/Packages/Community/",
                       kProton2024 + "/drive_c/Packages/Community2024/"}
        << QStringList{kProton2024 + "/drive_c/Packages/Community|Community (2024)",
                       kProton2024 + "/drive_c/Packages/Community2024|Community2024 (2024)"};
    const QString store2024 = QStringLiteral(".wine/drive_c/users/pilot/AppData/Local/Packages/"
                                             "Microsoft.Limitless_8wekyb3d8bbwe/LocalCache");
    QTest::newRow("the Store's 2024 edition in ~/.wine, UTF-16, beside a simulator")
        << QStringList{store2024 + "/UserCfg.opt :=utf16 " + UserCfg(R"(C:\Flight)"),
                       ".wine/drive_c/Flight/Community2024/", kWineSim + kAircraft}
        << QStringList{kWineSim + "|", ".wine/drive_c/Flight/Community2024|Community2024 (2024)"};
    QTest::newRow("the Store's 2020 edition in $WINEPREFIX")
        << QStringList{"Games/pfx/drive_c/users/pilot/AppData/Local/Packages/"
                       "Microsoft.FlightSimulator_8wekyb3d8bbwe/LocalCache/UserCfg.opt := " +
                           UserCfg(R"(C:\Flight)"),
                       "Games/pfx/drive_c/Flight/Community/"}
        << QStringList{"Games/pfx/drive_c/Flight/Community|Community (2020)"};
    QTest::newRow("the Steam and the Store copy of one edition, told apart")
        << QStringList{".wine/drive_c/users/pilot/AppData/Local/Packages/"
                       "Microsoft.FlightSimulator_8wekyb3d8bbwe/LocalCache/UserCfg.opt := " +
                           UserCfg(R"(C:\Store)"),
                       ".wine/drive_c/Store/Community/",
                       kProton2020 + kSteamUserCfg2020 + " := " + UserCfg(R"(C:\Steam)"),
                       kProton2020 + "/drive_c/Steam/Community/"}
        << QStringList{".wine/drive_c/Store/Community|Community (2020, Store)",
                       kProton2020 + "/drive_c/Steam/Community|Community (2020, Steam)"};
    // Each would lead to ~/Elsewhere/Community through another prefix's drive, / or ~.
    QTest::newRow("folders that do not exist, or that the prefix cannot name, are not offered")
        << QStringList{kProton2020 + kSteamUserCfg2020 + " := " + UserCfg(R"(C:\Gone)"),
                       kProton2024 + kSteamUserCfg2024 + " := " + UserCfg(R"(E:\Elsewhere)"),
                       kProton2020 + "/dosdevices/e: -> ~/Elsewhere", "Elsewhere/Community/",
                       kProton2024 + "/dosdevices/z: -> /"}
        << QStringList{};
    QTest::newRow("a UserCfg.opt without the line")
        << QStringList{kProton2020 + kSteamUserCfg2020 + " := Sound {\r\n\tMusic 0\r\n}\r\n",
                       kProton2020 + "/drive_c/Community/"}
        << QStringList{};
}

void TestSimulatorsPosix::packageFolders()
{
    QFETCH(QStringList, home);
    QFETCH(QStringList, places);
    Build(home);
    SystemPlaces system;
    system.home = Home();
    if (QTest::currentDataTag() == QByteArray("the Store's 2020 edition in $WINEPREFIX"))
        system.winePrefix = Home() + QStringLiteral("/Games/pfx");
    QStringList found;
    for (const SimulatorPlace& place : SimulatorPlaces(system))
        found.append(place.path + u'|' + place.label);
    QStringList expected;
    for (const QString& place : places)
        expected.append(Home() + u'/' + place);
    QCOMPARE(found, expected);
}

void TestSimulatorsPosix::sideBarOffersTheSimulators_data()
{
    QTest::addColumn<QStringList>("home");
    QTest::addColumn<bool>("openDialog");     // else the save dialog
    QTest::addColumn<QStringList>("offered"); // "folder in the home|the name shown"

    QTest::newRow("open dialog, Wine and Proton")
        << QStringList{kWineSim + kAircraft, kProtonSim + kAircraft, kSteamLink} << true
        << QStringList{kWineSim + "|Velmora Flight", kProtonSim + "|Tarrow Skies"};
    QTest::newRow("open dialog, a Steam client in a Wine prefix, an Aircraft folder")
        << kPrefixSteamHome + QStringList{kAircraftSim + kAircraftCfg} << true
        << QStringList{kAircraftSim + "|Brisk Wings", kPrefixSteamSim + "|Tarrow Skies",
                       kDriveDSim + "|Velmora Flight"};
    QTest::newRow("open dialog, the Community folders of both editions' Proton prefixes")
        << QStringList{kProton2020 + kSteamUserCfg2020 + " := " + UserCfg(R"(D:\Flight 2020)"),
                       kProton2020 + "/dosdevices/d: -> ~/Games",
                       "Games/Flight 2020/Community/",
                       kProton2024 + kSteamUserCfg2024 + " := " + UserCfg(R"(C:\Flight 2024)"),
                       kProton2024 + "/drive_c/Flight 2024/Community/",
                       kProton2024 + "/drive_c/Flight 2024/Community2024/"}
        << true
        << QStringList{"Games/Flight 2020/Community|Community (2020)",
                       kProton2024 + "/drive_c/Flight 2024/Community|Community (2024)",
                       kProton2024 + "/drive_c/Flight 2024/Community2024|Community2024 (2024)"};
    QTest::newRow("open dialog, a home without a simulator")
        << QStringList{".wine/drive_c/Program Files/Common Files/"} << true << QStringList{};
    QTest::newRow("save dialog") << QStringList{kWineSim + kAircraft} << false << QStringList{};
}

// Opened as the user opens it, twice (the aircraft's file, then a payload file): each
// place once, under its label, and never in the side bar that Qt keeps in its settings.
void TestSimulatorsPosix::sideBarOffersTheSimulators()
{
    QFETCH(QStringList, home);
    QFETCH(bool, openDialog);
    QFETCH(QStringList, offered);
    Build(home);
    FileDialog* dialog = openDialog ? Form1->OpenDialog1.Get() : Form1->SaveDialog1.Get();
    QStringList expected = ShownSideBar(*dialog);
    const QList<QUrl> own = dialog->sidebarUrls();
    for (const QString& place : offered)
        expected.append(Home() + u'/' + place);
    QStringList shown;
    dialogs.inspectFileDialog = [&shown](QFileDialog& d) { shown = ShownSideBar(d); };
    for (int i = 0; i < 2; ++i) {
        dialogs.fileAnswers = {QString()};
        if (!openDialog)
            Form1->SavePayload1Click(nullptr);
        else if (i == 0)
            Form1->Btn_openClick(nullptr);
        else
            Form1->LoadPayload1Click(nullptr);
        QCOMPARE(shown, expected);
        if (!openDialog)
            ExpectBoxes({InfoBox(QStringLiteral("Загрузка не сохранена"))});
    }
    // Qt writes the side bar into its settings as the dialog goes.
    delete dialog;
    QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
    QCOMPARE(qt.value(QStringLiteral("FileDialog/shortcuts")).toStringList(),
             QUrl::toStringList(own));
}

// The search runs at the first opening of the dialog, not before, and once: a simulator
// installed after it shows at the next start, not at the next opening.
void TestSimulatorsPosix::searchedOncePerRun()
{
    Build({kWineSim + kAircraft});
    QCOMPARE(Form1->OpenDialog1->Places().size(), 0);
    QStringList shown;
    dialogs.inspectFileDialog = [&shown](QFileDialog& d) { shown = ShownSideBar(d); };
    dialogs.fileAnswers = {QString()};
    Form1->LoadPayload1Click(nullptr);
    QCOMPARE(shown.filter(kWineSim).size(), 1);

    Build({kProtonSim + kAircraft, kSteamLink});
    for (int i = 0; i < 2; ++i) {
        dialogs.fileAnswers = {QString()};
        i == 0 ? Form1->Btn_openClick(nullptr) : Form1->LoadPayload1Click(nullptr);
        QCOMPARE(shown.filter(kWineSim).size(), 1);
        QCOMPARE(shown.filter(kProtonSim).size(), 0);
    }
    QCOMPARE(Form1->OpenDialog1->Places().size(), 1);

    RestartProgram();
    dialogs.fileAnswers = {QString()};
    Form1->Btn_openClick(nullptr);
    QCOMPARE(shown.filter(kProtonSim).size(), 1);
}

// What the side bar draws for an entry is measured as Qt measures it for its layout: a
// labelled entry takes its label's room, any other its folder's name, as Qt's own delegate
// would draw it.
void TestSimulatorsPosix::sideBarDrawsTheLabels()
{
    Build({kProton2020 + kSteamUserCfg2020 + " := " + UserCfg(R"(C:\Flight)"),
           kProton2020 + "/drive_c/Flight/Community/", kWineSim + kAircraft});
    QStringList wider;
    QStringList same;
    dialogs.inspectFileDialog = [&](QFileDialog& d) {
        auto* sideBar = d.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
        QVERIFY(sideBar && sideBar->model());
        QStyleOptionViewItem option;
        option.initFrom(sideBar);
        option.decorationSize = sideBar->iconSize();
        const QStyledItemDelegate plain;
        for (int row = 0; row < sideBar->model()->rowCount(); ++row) {
            const QModelIndex index = sideBar->model()->index(row, 0);
            const int drawn = sideBar->itemDelegate()->sizeHint(option, index).width();
            const int named = plain.sizeHint(option, index).width();
            QVERIFY(drawn >= named);
            (drawn > named ? wider : same).append(index.data(Qt::DisplayRole).toString());
        }
    };
    dialogs.fileAnswers = {QString()};
    Form1->Btn_openClick(nullptr);
    QCOMPARE(wider, QStringList{"Community"});
    QVERIFY2(same.contains(QStringLiteral("Velmora Flight")), qPrintable(same.join(u',')));
}

QTEST_MAIN(TestSimulatorsPosix)
#include "tst_simulators_posix.moc"
