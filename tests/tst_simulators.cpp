// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatorsFixture.h"
#include "harness/SystemFiles.h"
#include "model/SimulatorSearch.h"
#include "model/SteamLibraries.h"
#include "model/UserCfgOpt.h"
#include "ui/form1/Unit1.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

// The simulators of Windows drives laid out in folders, Steam's lists of its libraries, and
// the open dialog's typed names; those of a Linux home: tst_simulators_posix; the same
// driven with real key presses: tst_simulator_dialog.py.
class TestSimulators : public SimulatorsFixture {
    Q_OBJECT
private slots:
    void drives_data();
    void drives();
    void steamLibraryFolders_data();
    void steamLibraryFolders();
    void installedPackagesPath_data();
    void installedPackagesPath();
    void installedPackagesPathOfFile_data();
    void installedPackagesPathOfFile();
    void typedNameOfAnExistingFileEnablesOpen_data();
    void typedNameOfAnExistingFileEnablesOpen();
};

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
                       "C/Program Files/Common Files/Old Sim/SimObjects/",
                       "C/Program Files (x86)/Windows NT/Old Sim/SimObjects/",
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
    if (!SymbolicLinks() && !layout.filter(QStringLiteral(" -> ")).isEmpty())
        QSKIP("no symbolic links here");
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

namespace {
QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xfe\xff") : QByteArray("\xff\xfe");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}
} // namespace

void TestSimulators::installedPackagesPath_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("path");

    const QString packages = QStringLiteral(R"(D:\Flight Sim\Пакеты)");
    const QString text = UserCfg(packages);
    QTest::newRow("UTF-8") << text.toUtf8() << packages;
    QTest::newRow("UTF-8 with its byte-order mark") << "\xef\xbb\xbf" + text.toUtf8() << packages;
    QTest::newRow("UTF-16 LE with its byte-order mark") << Utf16(text, false) << packages;
    QTest::newRow("UTF-16 BE with its byte-order mark") << Utf16(text, true) << packages;
    QTest::newRow("the first line, LF line ends")
        << QByteArray("InstalledPackagesPath \"C:\\Packages\"\nSound {\n}\n") << R"(C:\Packages)";
    QTest::newRow("without quotes, spaces around")
        << QByteArray("  InstalledPackagesPath\t C:\\Flight Packages  \r\n")
        << R"(C:\Flight Packages)";
    QTest::newRow("the key in another case")
        << QByteArray("installedpackagespath \"E:\\P\"\r\n") << R"(E:\P)";
    QTest::newRow("another key that begins like it")
        << QByteArray("InstalledPackagesPathOld \"C:\\Old\"\r\nInstalledPackagesPath \"C:\\New\"")
        << R"(C:\New)";
    QTest::newRow("no such line") << QByteArray("Sound {\r\n\tMusic 0\r\n}\r\n") << "";
    QTest::newRow("cut off inside its quotes")
        << QByteArray("InstalledPackagesPath \"C:\\Pack") << "";
    QTest::newRow("the key alone") << QByteArray("InstalledPackagesPath\r\n") << "";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("UTF-16 LE without its byte-order mark") << Utf16(text, false).mid(2) << "";
}

void TestSimulators::installedPackagesPath()
{
    QFETCH(QByteArray, text);
    QTEST(InstalledPackagesPath(text), "path");
}

// The file read with a cap far above any real UserCfg.opt (a few kilobytes).
void TestSimulators::installedPackagesPathOfFile_data()
{
    QTest::addColumn<qsizetype>("padding"); // bytes of other settings after the line
    QTest::addColumn<QString>("path");

    const qsizetype line = UserCfg(QStringLiteral(R"(C:\P)")).toUtf8().size();
    QTest::newRow("a real size") << qsizetype(4000) << R"(C:\P)";
    QTest::newRow("at the cap") << qsizetype(1024 * 1024) - line << R"(C:\P)";
    QTest::newRow("a byte above the cap") << qsizetype(1024 * 1024) - line + 1 << "";
}

void TestSimulators::installedPackagesPathOfFile()
{
    QFETCH(qsizetype, padding);
    const QString file = Home() + QStringLiteral("/UserCfg.opt");
    WriteFile(file, UserCfg(QStringLiteral(R"(C:\P)")).toUtf8() + QByteArray(padding, ' '));
    QTEST(InstalledPackagesPathOf(file), "path");
    QCOMPARE(InstalledPackagesPathOf(Home() + QStringLiteral("/missing/UserCfg.opt")), QString());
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
    // Where names ignore case (Windows), it names the aircraft's file.
    QTest::newRow("a file that is not there")
        << "Aircraft.cfg" << (CaseSensitiveNames() ? QString() : velmora + kAircraft);
    QTest::newRow("nothing") << ""
                             << "";
    // Qt would look for the folder's path with ".ksv" added.
    QTest::newRow("a folder path")
        << "../../../../Tarrow Skies/SimObjects" << tarrow + "/SimObjects";
    // "~" is the home where Qt's dialog takes it so (POSIX); Windows has no such name.
    QTest::newRow("a folder from the home")
        << "~/" + tarrow << (TildeNamesTheHome() ? tarrow : QString());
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
            // The name as typed: where names ignore case, in the letters typed.
            const QString taken = QFileInfo(dialog->selectedFiles().value(0)).canonicalFilePath();
            QVERIFY2(taken.compare(path, CaseSensitiveNames() ? Qt::CaseSensitive
                                                              : Qt::CaseInsensitive) == 0,
                     qPrintable(taken));
        }
    }
    dialog->hide();
}

QTEST_MAIN(TestSimulators)
#include "tst_simulators.moc"
