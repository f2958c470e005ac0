// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/AppFixture.h"
#include "platform/Paths.h"
#include "platform/SimulatorFolders.h"
#include "ui/form1/Unit1.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

// The simulators of a Linux home, found under Wine and Steam's Proton, those of Windows
// drives laid out in folders, and the open dialog that offers them; the same driven with
// real key presses: tst_simulator_dialog.py.
class TestSimulators : public AppFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void search_data();
    void search();
    void drives_data();
    void drives();
    void steamLibraryFolders_data();
    void steamLibraryFolders();
    void sideBarOffersTheSimulators_data();
    void sideBarOffersTheSimulators();
    void typedNameOfAnExistingFileEnablesOpen_data();
    void typedNameOfAnExistingFileEnablesOpen();

private:
    QString Home() const { return QFileInfo(home_->path()).canonicalFilePath(); }
    void Build(const QStringList& entries);
    QStringList InHome(const QStringList& paths) const;

    std::unique_ptr<QTemporaryDir> home_;
    QByteArray oldHome_;
};

namespace {
const QString kAircraft = QStringLiteral("/SimObjects/Airplanes/Corvale Wide-Body/aircraft.cfg");
const QString kPayload = QStringLiteral("/SimObjects/Airplanes/Corvale Wide-Body/load.ksv");
// A simulator installed by hand in a Wine prefix, and one in a Proton prefix of the Steam
// that Debian's installer sets up (~/.steam/steam a link to it).
const QString kWineSim = QStringLiteral(".wine/drive_c/Program Files/Velmora/Velmora Flight");
const QString kProtonSim =
    QStringLiteral(".steam/debian-installation/steamapps/compatdata/2760/pfx/drive_c/Tarrow Skies");
const QString kSteamLink = QStringLiteral(".steam/steam -> debian-installation");

// A libraryfolders.vdf listing `libraries`, written as Steam writes it (backslashes
// doubled).
QString Vdf(const QStringList& libraries)
{
    QString text = QStringLiteral("\"libraryfolders\"\n{\n");
    for (qsizetype i = 0; i < libraries.size(); ++i)
        text += QStringLiteral("\t\"%1\"\n\t{\n\t\t\"path\"\t\t\"%2\"\n\t}\n")
                    .arg(i)
                    .arg(QString(libraries[i]).replace(u'\\', QStringLiteral("\\\\")));
    return text + u'}';
}

// A Windows Steam client installed in a Wine prefix: one simulator in its own library, one
// in the library it keeps on the prefix's D: drive, which Wine maps to ~/Games.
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
// A simulator that keeps its aircraft in an Aircraft folder rather than in SimObjects.
const QString kAircraftSim = QStringLiteral(".wine/drive_c/Brisk Wings");
const QString kAircraftCfg = QStringLiteral("/Aircraft/Corvale Wide-Body/aircraft.cfg");
} // namespace

void TestSimulators::init()
{
    AppFixture::init();
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    oldHome_ = qgetenv("HOME");
    qputenv("HOME", NativePath(Home()));
    qunsetenv("WINEPREFIX");
}

void TestSimulators::cleanup()
{
    qputenv("HOME", oldHome_);
    home_.reset();
    AppFixture::cleanup();
}

// Each entry a path in the home: "a/b/" a folder, "a/b" an empty file, "a := text" a file
// with that text, "a -> target" a symbolic link; "~" in a target or a text is the home.
void TestSimulators::Build(const QStringList& entries)
{
    for (const QString& entry : entries) {
        QString path = entry;
        QString target;
        QString text;
        if (const qsizetype at = entry.indexOf(QStringLiteral(" -> ")); at >= 0) {
            path = entry.left(at);
            target = entry.mid(at + 4).replace(u'~', Home());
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
        else
            WriteFile(full, text.toUtf8());
    }
}

QStringList TestSimulators::InHome(const QStringList& paths) const
{
    QStringList full;
    for (const QString& path : paths)
        full.append(Home() + u'/' + path);
    return full;
}

void TestSimulators::search_data()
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

void TestSimulators::search()
{
    QFETCH(QStringList, home);
    QFETCH(QString, winePrefix);
    QFETCH(QStringList, found);
    Build(home);
    QCOMPARE(SimulatorFoldersOfHome(Home(),
                                    winePrefix.isEmpty() ? QString() : Home() + u'/' + winePrefix),
             InHome(found));
}

// Windows' drives and Steam folder as data: folders of the home stand for C:/ and D:/. The
// libraries' paths are this system's own, as Steam on Windows writes its own.
void TestSimulators::drives_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QStringList>("drives"); // in the home
    QTest::addColumn<QString>("steamPath");  // in the home; "" for no Steam
    QTest::addColumn<QStringList>("found");  // in the home, in this order

    QTest::newRow("Program Files and a few levels under the root, not Windows' own folders")
        << QStringList{"C/Program Files/Velmora/Velmora Flight" + kAircraft,
                       "C/Program Files (x86)/Tarrow Skies" + kAircraftCfg,
                       "C/Windows/Sims/Old Sim/SimObjects/",
                       "C/Users/u/Old Sim/SimObjects/",
                       "D/Sims/Brisk Wings/SimObjects/",
                       "D/Four/Levels/Deep/Sim/SimObjects/"}
        << QStringList{"C", "D"} << ""
        << QStringList{"C/Program Files/Velmora/Velmora Flight",
                       "C/Program Files (x86)/Tarrow Skies", "D/Sims/Brisk Wings"};
    const QStringList steam{"C/Program Files (x86)/Steam/steamapps/common/Tarrow Skies" + kAircraft,
                            "C/Program Files (x86)/Steam/steamapps/libraryfolders.vdf := " +
                                Vdf({"~/C/Program Files (x86)/Steam", "~/D/SteamLibrary"}),
                            "D/SteamLibrary/steamapps/common/Velmora Flight" + kAircraftCfg};
    const QStringList steamFound{"C/Program Files (x86)/Steam/steamapps/common/Tarrow Skies",
                                 "D/SteamLibrary/steamapps/common/Velmora Flight"};
    QTest::newRow("Steam's libraries, from its folder: each simulator once")
        << steam << QStringList{"C", "D"} << "C/Program Files (x86)/Steam" << steamFound;
    QTest::newRow("Steam's libraries, its folder met on a drive")
        << steam << QStringList{"C", "D"} << "" << steamFound;
    QTest::newRow("a Steam library with other simulators beside its own")
        << QStringList{"D/Games/steamapps/common/Tarrow Skies" + kAircraft,
                       "D/Games/Velmora Flight" + kAircraft}
        << QStringList{"D"} << ""
        << QStringList{"D/Games/steamapps/common/Tarrow Skies", "D/Games/Velmora Flight"};
    QTest::newRow("no simulator, no Steam")
        << QStringList{"C/Program Files/Common Files/System/", "C/Windows/System32/"}
        << QStringList{"C"} << "C/Program Files (x86)/Steam" << QStringList{};
    QTest::newRow("a link out of the drive is not followed")
        << QStringList{"C/Program Files/Elsewhere -> ~/Outside",
                       "Outside/Velmora Flight/SimObjects/"}
        << QStringList{"C"} << "" << QStringList{};
    // Links that lead back into the drive before Program Files, by name (as the junctions of
    // a Windows profile do): the walk reads a folder again through each, more reads than a
    // search has (71 links to Hub, in which 71 links to Empty).
    QStringList circles{"C/Program Files/Velmora/Velmora Flight" + kAircraft, "C/Empty/"};
    for (int i = 0; i < 71; ++i) {
        circles.append(QStringLiteral("C/Archive/%1 -> ../Hub").arg(i));
        circles.append(QStringLiteral("C/Hub/%1 -> ../Empty").arg(i));
    }
    QTest::newRow("links in circles before Program Files")
        << circles << QStringList{"C"} << ""
        << QStringList{"C/Program Files/Velmora/Velmora Flight"};
}

void TestSimulators::drives()
{
    QFETCH(QStringList, layout);
    QFETCH(QStringList, drives);
    QFETCH(QString, steamPath);
    QFETCH(QStringList, found);
    Build(layout);
    QCOMPARE(SimulatorFoldersOfDrives(InHome(drives),
                                      steamPath.isEmpty() ? QString() : Home() + u'/' + steamPath),
             InHome(found));
}

void TestSimulators::steamLibraryFolders_data()
{
    QTest::addColumn<QByteArray>("vdf");
    QTest::addColumn<QStringList>("libraries");

    QTest::newRow("today's format")
        << QByteArray("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/u/.local/share/"
                      "Steam\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t"
                      "\"29212173\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/games/"
                      "Steam Library\"\n\t\t\"totalsize\"\t\t\"0\"\n\t}\n}\n")
        << QStringList{"/home/u/.local/share/Steam", "/mnt/games/Steam Library"};
    QTest::newRow("the older format")
        << QByteArray("\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1690000000\"\n\t"
                      "\"ContentStatsID\"\t\t\"-123\"\n\t\"1\"\t\t\"/mnt/games/SteamLibrary\"\n}\n")
        << QStringList{"/mnt/games/SteamLibrary"};
    QTest::newRow("escaped quotes and backslashes")
        << QByteArray(R"("0" { "path" "/mnt/a \"b\" \\c" })") << QStringList{R"(/mnt/a "b" \c)"};
    QTest::newRow("comments and bare words")
        << QByteArray("// \"path\" \"/commented\"\nlibraryfolders { 0 { path /mnt/bare } }")
        << QStringList{"/mnt/bare"};
    QTest::newRow("Windows paths, as written")
        << QByteArray(R"("0" { "path" "C:\\Program Files (x86)\\Steam" } "1" { "path" "d:/Lib" })"
                      R"( "2" { "path" "C:relative" } "3" { "path" "\\\\server\\share" })")
        << QStringList{R"(C:\Program Files (x86)\Steam)", "d:/Lib"};
    QTest::newRow("empty or relative paths are no libraries")
        << QByteArray(R"("0" { "path" "" } "1" { "path" "games" } "2" "steam")") << QStringList{};
    QTest::newRow("cut off inside a path")
        << QByteArray("\"0\" { \"path\" \"/mnt/gam") << QStringList{};
    QTest::newRow("not text") << QByteArray("\x00\xff\"{}}{\"\x01", 10) << QStringList{};
}

void TestSimulators::steamLibraryFolders()
{
    QFETCH(QByteArray, vdf);
    QTEST(SteamLibraryFolders(vdf), "libraries");
}

void TestSimulators::sideBarOffersTheSimulators_data()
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

void TestSimulators::sideBarOffersTheSimulators()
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

void TestSimulators::typedNameOfAnExistingFileEnablesOpen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opens"); // in the home: the file taken or the folder entered;
                                        // "" when Open stays disabled

    // Typed in the aircraft's folder of one simulator, where the *.ksv filter lists only
    // the payload file.
    const QString velmora = QStringLiteral(".wine/drive_c/Velmora Flight");
    const QString tarrow = QStringLiteral(".wine/drive_c/Tarrow Skies");
    QTest::newRow("aircraft.cfg, not listed") << "aircraft.cfg" << velmora + kAircraft;
    QTest::newRow("its whole path") << "<home>/" + tarrow + kAircraft << tarrow + kAircraft;
    QTest::newRow("a path from there")
        << "../../../../Tarrow Skies" + kAircraft << tarrow + kAircraft;
    QTest::newRow("a listed payload file") << "load.ksv" << velmora + kPayload;
    QTest::newRow("a payload file without its extension") << "load" << velmora + kPayload;
    QTest::newRow("a name without its extension, no such payload file") << "aircraft"
                                                                        << "";
    QTest::newRow("a file that is not there") << "Aircraft.cfg"
                                              << "";
    QTest::newRow("nothing") << ""
                             << "";
    // Qt would look for the folder's path with ".ksv" added.
    QTest::newRow("a folder path")
        << "../../../../Tarrow Skies/SimObjects" << tarrow + "/SimObjects";
    QTest::newRow("a folder from the home") << "~/" + tarrow << tarrow;
}

void TestSimulators::typedNameOfAnExistingFileEnablesOpen()
{
    QFETCH(QString, typed);
    QFETCH(QString, opens);
    Build({".wine/drive_c/Velmora Flight" + kAircraft, ".wine/drive_c/Tarrow Skies" + kAircraft,
           ".wine/drive_c/Velmora Flight" + kPayload});
    const QString folder = QFileInfo(Home() + "/.wine/drive_c/Velmora Flight" + kAircraft).path();

    // The real dialog, typed into as the user types.
    allowModalWindows = true;
    FileDialog* dialog = Form1->OpenDialog1.Get();
    dialog->setDirectory(folder);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* open = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                     ->button(QDialogButtonBox::Open);
    QVERIFY(name && open);
    QTest::keyClicks(name, QString(typed).replace(QStringLiteral("<home>"), Home()));
    QCOMPARE(open->isEnabled(), !opens.isEmpty());
    if (!opens.isEmpty()) {
        // The button takes the file, whatever the filter lists, or enters the folder.
        const QString path = Home() + u'/' + opens;
        QTest::mouseClick(open, Qt::LeftButton);
        if (QFileInfo(path).isDir()) {
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->directory().absolutePath(), path);
            QCOMPARE(name->text(), QString());
        } else {
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).canonicalFilePath(), path);
        }
    }
    dialog->hide();
}

QTEST_MAIN(TestSimulators)
#include "tst_simulators.moc"
