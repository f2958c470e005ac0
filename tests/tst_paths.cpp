// SPDX-License-Identifier: GPL-3.0-or-later
// The one door between the program's path strings and the system's: names in Cyrillic and
// Latin-1 survive it both ways, a file written under such a name is found again by it, a
// path's folder and last part are taken apart on its separators, a device's name in a
// folder names a file there, and the names Windows keeps for devices are told (the program
// refuses them above the door, in every save and open).
#include "harness/SystemFiles.h"
#include "platform/FileSystem.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPaths : public QObject {
    Q_OBJECT

private slots:
    void bothWays_data();
    void bothWays();
    void fileFoundAgain_data();
    void fileFoundAgain();
    void parts_data();
    void parts();
    void deviceNamesInAFolder_data();
    void deviceNamesInAFolder();
    void deviceNamesTold_data();
    void deviceNamesTold();
};

namespace {
void AddNameRows()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Cyrillic") << QStringLiteral("Полёт Ёжика");
    QTest::newRow("Latin-1") << QStringLiteral("Café Zürich ÿ ñ Æ ß");
    QTest::newRow("both, and more than two bytes a letter") << QStringLiteral("Самолёт — Ærø €");
}
} // namespace

void TestPaths::bothWays_data()
{
    AddNameRows();
}

// The system's bytes of such a name are its UTF-8, and they give the same name back.
void TestPaths::bothWays()
{
    QFETCH(QString, name);
    const QString path = QStringLiteral("/sim/") + name + QStringLiteral("/AirCraft.cfg");
    const QByteArray native = NativePath(path);
    QCOMPARE(native, path.toUtf8());
    QCOMPARE(ShownPath(native), QDir::toNativeSeparators(path)); // as the system's users read it
    QCOMPARE(NativePath(ShownPath(native)), native);
}

void TestPaths::fileFoundAgain_data()
{
    AddNameRows();
}

// A folder and a file made, written and appended to through the door are the ones Qt finds
// by the same names, and read back whole.
void TestPaths::fileFoundAgain()
{
    QFETCH(QString, name);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + u'/' + name;
    const QString file = folder + u'/' + name + QStringLiteral(".ini");
    MakeFolders(NativePath(folder));
    ReplaceFileContent(NativePath(file), "[S]\r\n");
    AppendWhole(NativePath(file), "k=1\r\n");

    QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{name});
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{name + QStringLiteral(".ini")});
    QFile byQt(file);
    QVERIFY(byQt.open(QIODevice::ReadOnly));
    QCOMPARE(byQt.readAll(), QByteArray("[S]\r\nk=1\r\n"));
    const WholeFile read = ReadWholeFile(NativePath(file), 1024);
    QCOMPARE(read.state, WholeFile::State::Read);
    QCOMPARE(read.bytes, QByteArray("[S]\r\nk=1\r\n"));
}

void TestPaths::parts_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("file in a folder")
        << QByteArray("/a/b.ini") << QByteArray("/a") << QByteArray("b.ini");
    QTest::newRow("file in the root")
        << QByteArray("/b.ini") << QByteArray("/") << QByteArray("b.ini");
    QTest::newRow("the root") << QByteArray("/") << QByteArray("/") << QByteArray();
    QTest::newRow("doubled separators")
        << QByteArray("/a//b.ini") << QByteArray("/a") << QByteArray("b.ini");
    QTest::newRow("folder with a separator behind")
        << QByteArray("/a/b/") << QByteArray("/a") << QByteArray();
    QTest::newRow("relative") << QByteArray("a/b.ini") << QByteArray("a") << QByteArray("b.ini");
    QTest::newRow("bare name") << QByteArray("b.ini") << QByteArray(".") << QByteArray("b.ini");
    QTest::newRow("Cyrillic") << NativePath(QStringLiteral("/Полёт/Ёж.ini"))
                              << NativePath(QStringLiteral("/Полёт"))
                              << NativePath(QStringLiteral("Ёж.ini"));
}

void TestPaths::parts()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QCOMPARE(FolderOf(path), folder);
    QCOMPARE(FileNameOf(path), name);
}

void TestPaths::deviceNamesInAFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("NUL") << QStringLiteral("NUL");
    QTest::newRow("con.txt") << QStringLiteral("con.txt");
    QTest::newRow("Aux.ini") << QStringLiteral("Aux.ini");
    QTest::newRow("COM1.ksv") << QStringLiteral("COM1.ksv");
}

// A file in a folder under a name that Windows gives a device is a file of that folder:
// written, appended to and read back whole, not sent to the device. The door reaches such a
// file (one that another program made); the program's own saves and opens refuse the name.
void TestPaths::deviceNamesInAFolder()
{
    QFETCH(QString, name);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray file = NativePath(dir.path() + u'/' + name);
    ReplaceFileContent(file, "[S]\r\n");
    AppendWhole(file, "k=1\r\n");

    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    const WholeFile read = ReadWholeFile(file, 1024);
    QCOMPARE(read.state, WholeFile::State::Read);
    QCOMPARE(read.bytes, QByteArray("[S]\r\nk=1\r\n"));
    // Removed through the door too: Qt's own clean-up would reach the device.
    QCOMPARE(RemoveName(file), 0);
}

void TestPaths::deviceNamesTold_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("device"); // on a system that keeps such names
    QTest::newRow("NUL alone") << QByteArray("NUL") << true;
    QTest::newRow("in a folder, lower case") << QByteArray("C:/sim/con") << true;
    QTest::newRow("with an extension") << QByteArray("C:/sim/Aux.cfg") << true;
    QTest::newRow("with two extensions") << QByteArray("/sim/prn.tar.gz") << true;
    QTest::newRow("COM1") << QByteArray("C:/sim/COM1.ksv") << true;
    QTest::newRow("LPT9") << QByteArray("C:/sim/lpt9") << true;
    QTest::newRow("superscript digit")
        << NativePath(QStringLiteral("C:/sim/com\u00B3.ksv")) << true;
    QTest::newRow("blanks before the extension") << QByteArray("C:/sim/nul  .ksv") << true;
    QTest::newRow("dots and blanks at the end") << QByteArray("C:/sim/nul. .") << true;
    QTest::newRow("a colon behind") << QByteArray("COM2:") << true;
    QTest::newRow("COM0") << QByteArray("C:/sim/COM0.ksv") << false;
    QTest::newRow("COM10") << QByteArray("C:/sim/COM10.ksv") << false;
    QTest::newRow("longer name") << QByteArray("C:/sim/console.ksv") << false;
    QTest::newRow("a device's name before a dash") << QByteArray("C:/sim/nul-1.ksv") << false;
    QTest::newRow("hidden file") << QByteArray("C:/sim/.nul") << false;
    QTest::newRow("in a folder of that name") << QByteArray("C:/nul/AirCraft.cfg") << false;
}

// Windows keeps these names for its devices, in any folder and case and with any extension;
// Linux keeps none.
void TestPaths::deviceNamesTold()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, device);
    QCOMPARE(IsDeviceName(path), device && DeviceNamesReserved());
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
