// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniFileFixture.h"
#include "harness/FileFaults.h"
#include "harness/SystemFiles.h"
#include "model/IniFile.h"
#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <climits>

class TestIniFile : public IniFileFixture {
    Q_OBJECT

private slots:
    void readString_data();
    void readString();
    void lineEnds_data();
    void lineEnds();
    void readInteger_data();
    void readInteger();

    void writeString_data();
    void writeString();
    void createsMissingFile();
    void writesWaitForUpdate();
    void replacedByRename();
    void startEmpty();
    void refusesWhatBreaksTheLineFormat_data();
    void refusesWhatBreaksTheLineFormat();
    void faults_data();
    void faults();
    void handEditedFiles_data();
    void handEditedFiles();
    void replacementKeepsIdentity_data();
    void replacementKeepsIdentity();
    void writeInPlace_data();
    void writeInPlace();
    void staleTemporariesGo();

    void fileErrorMessages_data();
    void fileErrorMessages();
};

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray longValue(3000, 'x');
    QTest::newRow("names ignore case") << QByteArray("[settings]\r\nPERSON=95\r\n") << "Settings"
                                       << "person"
                                       << "95";
    QTest::newRow("value keeps its case") << QByteArray("[Measure]\r\nUnit=KG\r\n") << "measure"
                                          << "unit"
                                          << "KG";
    QTest::newRow("blanks trimmed") << QByteArray("  [ S ] \r\n\t k \t=  a b \t\r\n") << "S"
                                    << "k"
                                    << "a b";
    QTest::newRow("first section wins")
        << QByteArray("[S]\r\nk=1\r\n[T]\r\nk=2\r\n[s]\r\nk=3\r\nj=4\r\n") << "S"
        << "k"
        << "1";
    QTest::newRow("later duplicate section not searched")
        << QByteArray("[S]\r\nk=1\r\n[s]\r\nj=4\r\n") << "S"
        << "j" << kDefault;
    QTest::newRow("first key wins") << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << "S"
                                    << "k"
                                    << "1";
    QTest::newRow("key of the next section") << QByteArray("[S]\r\n[T]\r\nk=1\r\n") << "S"
                                             << "k" << kDefault;
    QTest::newRow("key before any section") << QByteArray("k=1\r\n[S]\r\n") << "S"
                                            << "k" << kDefault;
    QTest::newRow("missing section") << QByteArray("[S]\r\nk=1\r\n") << "T"
                                     << "k" << kDefault;
    QTest::newRow("empty value is not missing") << QByteArray("[S]\r\nk=\r\n") << "S"
                                                << "k"
                                                << "";
    QTest::newRow("comment line skipped") << QByteArray("[S]\r\n;k=1\r\nk=2\r\n") << "S"
                                          << "k"
                                          << "2";
    QTest::newRow("equals sign in value") << QByteArray("[S]\r\nk=a = b\r\n") << "S"
                                          << "k"
                                          << "a = b";
    QTest::newRow("UTF-8 value") << QByteArray("[S]\r\nk=Пассажир\r\n") << "S"
                                 << "k" << QStringLiteral("Пассажир");
    QTest::newRow("2047 characters kept") << "[S]\r\nk=" + longValue.first(2047) + "\r\n"
                                          << "S"
                                          << "k" << QString(2047, u'x');
    QTest::newRow("longer value cut to 2047") << "[S]\r\nk=" + longValue + "\r\n"
                                              << "S"
                                              << "k" << QString(2047, u'x');
    QTest::newRow("empty file") << QByteArray() << "S"
                                << "k" << kDefault;
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    WriteBytes(Path("a.ini"), content);
    IniFile ini(Path("a.ini"));
    QCOMPARE(ini.ReadString(section, key, kDefault), expected);
}

void TestIniFile::lineEnds_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("CR LF") << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\nj=3\r\n");
    QTest::newRow("LF") << QByteArray("[A]\nk=1\n\n[B]\nk=2\nj=3\n");
    QTest::newRow("mixed") << QByteArray("[A]\nk=1\r\n\n[B]\r\nk=2\nj=3\r\n");
    QTest::newRow("no final line end") << QByteArray("[A]\r\nk=1\r\n[B]\r\nk=2\r\nj=3");
    QTest::newRow("LF, no final line end") << QByteArray("[A]\nk=1\n[B]\nk=2\nj=3");
}

void TestIniFile::lineEnds()
{
    QFETCH(QByteArray, content);

    WriteBytes(Path("a.ini"), content);
    IniFile ini(Path("a.ini"));
    QCOMPARE(ini.ReadString("A", "k", kDefault), "1");
    QCOMPARE(ini.ReadString("B", "k", kDefault), "2");
    QCOMPARE(ini.ReadInteger("B", "j", -1), 3);
}

void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("value"); // null: no such key
    QTest::addColumn<int>("expected");

    const int def = -7;
    QTest::newRow("decimal") << QByteArray("95") << 95;
    QTest::newRow("negative") << QByteArray("-5") << -5;
    QTest::newRow("plus sign") << QByteArray("+5") << 5;
    QTest::newRow("blanks before") << QByteArray(" \t 42") << 42;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    QTest::newRow("hex 0x") << QByteArray("0x1E") << 30;
    QTest::newRow("hex 0X, small digits") << QByteArray("0X1e") << 30;
    QTest::newRow("hex $") << QByteArray("$1E") << 30;
    QTest::newRow("0x alone") << QByteArray("0x") << def;
    QTest::newRow("$ alone") << QByteArray("$") << def;
    QTest::newRow("bad hex digit") << QByteArray("0x1G") << def;
    QTest::newRow("largest hex") << QByteArray("0x7FFFFFFF") << INT_MAX;
    QTest::newRow("hex above range") << QByteArray("0x80000000") << def;
    QTest::newRow("largest") << QByteArray("2147483647") << INT_MAX;
    QTest::newRow("smallest") << QByteArray("-2147483648") << INT_MIN;
    QTest::newRow("above range") << QByteArray("2147483648") << def;
    QTest::newRow("below range") << QByteArray("-2147483649") << def;
    QTest::newRow("far above range") << QByteArray("99999999999999999999") << def;
    QTest::newRow("letters") << QByteArray("abc") << def;
    QTest::newRow("trailing letters") << QByteArray("12ab") << def;
    QTest::newRow("blank inside") << QByteArray("1 2") << def;
    QTest::newRow("sign only") << QByteArray("-") << def;
    QTest::newRow("empty") << QByteArray("") << def;
    QTest::newRow("missing") << QByteArray() << def;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);

    WriteBytes(Path("a.ini"), value.isNull() ? "[S]\r\n" : "[S]\r\nk=" + value + "\r\n");
    IniFile ini(Path("a.ini"));
    QCOMPARE(ini.ReadInteger("S", "k", -7), expected);
}

void TestIniFile::writeString_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value"); // an int is written with WriteInteger
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("replaced in place, all else kept")
        << QByteArray("; Corvale wide-body\r\n[Settings]\r\n  Person =  80  \r\nbag=20\r\n\r\n"
                      "[Other]\r\nx = 1\r\n")
        << "settings"
        << "person" << QVariant("95")
        << QByteArray("; Corvale wide-body\r\n[Settings]\r\n  Person =  95\r\nbag=20\r\n\r\n"
                      "[Other]\r\nx = 1\r\n");
    QTest::newRow("replaced keeping the line's own end")
        << QByteArray("[S]\nk=1\r\nj=2\n") << "S"
        << "k" << QVariant("xyz") << QByteArray("[S]\nk=xyz\r\nj=2\n");
    QTest::newRow("replaced on a last line without line end")
        << QByteArray("[S]\r\nk=1") << "S"
        << "k" << QVariant("22") << QByteArray("[S]\r\nk=22");
    QTest::newRow("replaced in the first of two sections")
        << QByteArray("[S]\r\nk=1\r\n[s]\r\nk=2\r\n") << "s"
        << "K" << QVariant("3") << QByteArray("[S]\r\nk=3\r\n[s]\r\nk=2\r\n");
    QTest::newRow("new key before the blank line")
        << QByteArray("[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n") << "S"
        << "c" << QVariant("3") << QByteArray("[S]\r\na=1\r\nc=3\r\n\r\n[T]\r\nb=2\r\n");
    QTest::newRow("new key in an empty section")
        << QByteArray("[S]\r\n\r\n[T]\r\n") << "S"
        << "c" << QVariant("3") << QByteArray("[S]\r\nc=3\r\n\r\n[T]\r\n");
    QTest::newRow("new key after a last line without line end")
        << QByteArray("[S]\r\na=1") << "S"
        << "c" << QVariant("3") << QByteArray("[S]\r\na=1\r\nc=3\r\n");
    QTest::newRow("new key in an LF file")
        << QByteArray("[S]\na=1\n[T]\n") << "S"
        << "c" << QVariant("3") << QByteArray("[S]\na=1\nc=3\n[T]\n");
    QTest::newRow("new section after a last line without line end")
        << QByteArray("[S]\r\na=1") << "T"
        << "b" << QVariant("2") << QByteArray("[S]\r\na=1\r\n[T]\r\nb=2\r\n");
    QTest::newRow("new section, first line's end decides")
        << QByteArray("[S]\na=1\r\n") << "T"
        << "b" << QVariant("2") << QByteArray("[S]\na=1\r\n[T]\nb=2\n");
    // Found by fuzzing: a lone LF after the CR would make the CR a line end.
    QTest::newRow("new section after a last line ending in a lone CR")
        << QByteArray("; x\n[Pax\r") << "PAX"
        << "First" << QVariant("10") << QByteArray("; x\n[Pax\r\r\n[PAX]\nFirst=10\n");
    QTest::newRow("new key after a last line ending in a lone CR")
        << QByteArray("[S]\na=1\r") << "S"
        << "c" << QVariant("3") << QByteArray("[S]\na=1\r\r\nc=3\n");
    QTest::newRow("new section in an empty file")
        << QByteArray("") << "T"
        << "b" << QVariant("2") << QByteArray("[T]\r\nb=2\r\n");
    QTest::newRow("UTF-8 value") << QByteArray("[S]\r\nk=1\r\n") << "S"
                                 << "k" << QVariant(QStringLiteral("Пассажир"))
                                 << QByteArray("[S]\r\nk=Пассажир\r\n");
    QTest::newRow("negative integer") << QByteArray("[S]\r\nk=1\r\n") << "S"
                                      << "k" << QVariant(-5) << QByteArray("[S]\r\nk=-5\r\n");
    QTest::newRow("smallest integer")
        << QByteArray("[S]\r\nk=1\r\n") << "S"
        << "k" << QVariant(INT_MIN) << QByteArray("[S]\r\nk=-2147483648\r\n");
}

void TestIniFile::writeString()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, after);

    WriteBytes(Path("a.ini"), before);
    IniFile ini(Path("a.ini"));
    if (value.typeId() == QMetaType::Int)
        ini.WriteInteger(section, key, value.toInt());
    else
        ini.WriteString(section, key, value.toString());
    ini.UpdateFile();
    QCOMPARE(ReadBytes(Path("a.ini")), after);
    QCOMPARE(IniFile(Path("a.ini")).ReadString(section, key, kDefault), value.toString());
}

void TestIniFile::createsMissingFile()
{
    IniFile ini(Path("new.ini"));
    ini.WriteString("Settings", "person", "95");
    ini.WriteInteger("Settings", "bag", 25);
    ini.WriteString("Directory", "file", "/sim/Corvale/AirCraft.cfg");
    ini.WriteString("Settings", "person", "90");
    ini.UpdateFile();
    QCOMPARE(ReadBytes(Path("new.ini")), "[Settings]\r\nperson=90\r\nbag=25\r\n"
                                         "[Directory]\r\nfile=/sim/Corvale/AirCraft.cfg\r\n");
}

void TestIniFile::writesWaitForUpdate()
{
    const QByteArray old = "[S]\r\nk=1\r\n";
    WriteBytes(Path("a.ini"), old);
    const quint64 inode = FileNumberOf(Path("a.ini"));
    {
        IniFile ini(Path("a.ini"));
        ini.WriteString("S", "k", "2");
        QCOMPARE(ini.ReadString("S", "k", kDefault), "2");
        QCOMPARE(IniFile(Path("a.ini")).ReadString("S", "k", kDefault), "1");
    } // dropped without UpdateFile
    QCOMPARE(ReadBytes(Path("a.ini")), old);

    IniFile ini(Path("a.ini"));
    QCOMPARE(ini.ReadString("S", "k", kDefault), "1");
    ini.UpdateFile(); // nothing pending: the file is not even rewritten
    QCOMPARE(FileNumberOf(Path("a.ini")), inode);
    IniFile missing(Path("missing.ini"));
    QCOMPARE(missing.ReadString("S", "k", kDefault), kDefault);
    missing.UpdateFile();
    QVERIFY(!QFileInfo::exists(Path("missing.ini")));
}

// A file that the new one can stand in for unnoticed is replaced by a rename, which no kill
// leaves half-written: afterwards its name reaches another file.
void TestIniFile::replacedByRename()
{
    WriteBytes(Path("a.ini"), "[S]\r\nk=1\r\n");
    const quint64 before = FileNumberOf(Path("a.ini"));
    IniFile ini(Path("a.ini"));
    ini.WriteString("S", "k", "2");
    ini.UpdateFile();
    QCOMPARE(ReadBytes(Path("a.ini")), "[S]\r\nk=2\r\n");
    QVERIFY(FileNumberOf(Path("a.ini")) != before);
}

void TestIniFile::startEmpty()
{
    const QByteArray old = "[Pax]\r\nFirst=99\r\nOld=1\r\n";
    WriteBytes(Path("load.ksv"), old);
    IniFile ini(Path("load.ksv"));
    ini.StartEmpty();
    QCOMPARE(ini.ReadString("Pax", "Old", kDefault), kDefault);
    ini.WriteInteger("Pax", "First", 10);
    QCOMPARE(ReadBytes(Path("load.ksv")), old);
    ini.UpdateFile();
    QCOMPARE(ReadBytes(Path("load.ksv")), "[Pax]\r\nFirst=10\r\n");
}

void TestIniFile::refusesWhatBreaksTheLineFormat_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("CR in value") << "S"
                                 << "k"
                                 << "a\rb";
    QTest::newRow("LF in value") << "S"
                                 << "k"
                                 << "a\nb";
    QTest::newRow("CR LF ending value") << "S"
                                        << "k"
                                        << "a\r\n";
    QTest::newRow("LF in key") << "S"
                               << "k\nj"
                               << "1";
    QTest::newRow("CR in section") << "S\r"
                                   << "k"
                                   << "1";
    QTest::newRow("equals sign in key") << "S"
                                        << "k=j"
                                        << "1";
    QTest::newRow("bracket in section") << "S]T"
                                        << "k"
                                        << "1";
    QTest::newRow("key opening a section") << "S"
                                           << "[T]"
                                           << "1";
    QTest::newRow("empty key") << "S"
                               << " "
                               << "1";
}

void TestIniFile::refusesWhatBreaksTheLineFormat()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QByteArray old = "[S]\r\nk=1\r\n";
    WriteBytes(Path("a.ini"), old);
    IniFile ini(Path("a.ini"));
    QCOMPARE(RaisedMessage([&] { ini.WriteString(section, key, value); }),
             "Unable to write to " + QDir::toNativeSeparators(Path("a.ini")));
    QCOMPARE(ini.ReadString("S", "k", kDefault), "1");
    ini.UpdateFile();
    QCOMPARE(ReadBytes(Path("a.ini")), old);
}

void TestIniFile::faults_data()
{
    AddFaultRows();
}

void TestIniFile::faults()
{
    QFETCH(FileFault, fault);

    const QString file = Path("Kestavo.ini");
    WriteBytes(file, "[Settings]\r\nperson=95\r\nbag=20\r\n");
    const QMap<QString, QByteArray> before = FolderSnapshot(Folder());
    QString path;
    QString message;
    const bool ran = RunUnderFault(fault, file, [&](const QString& target) {
        path = target;
        message = RaisedMessage([&] {
            IniFile ini(target);
            ini.WriteString("Directory", "file", "/home/pilot/sim/Corvale/AirCraft.cfg");
            ini.UpdateFile();
        });
    });
    if (!ran)
        return;
    QCOMPARE(message, "Unable to write to " + QDir::toNativeSeparators(path));
    QCOMPARE(FolderSnapshot(Folder()), before);

    // Once the fault is gone, the same write goes through.
    IniFile ini(file);
    ini.WriteString("Directory", "file", "/sim/AirCraft.cfg");
    ini.UpdateFile();
    QCOMPARE(IniFile(file).ReadString("Directory", "file", kDefault), "/sim/AirCraft.cfg");
}

void TestIniFile::handEditedFiles_data()
{
    AddHandEditedRows();
}

// A kept file is read and edited as its text, its first bytes included; any other is
// never touched.
void TestIniFile::handEditedFiles()
{
    QFETCH(HandEditedFile, kind);
    const QString file = Path("Kestavo.ini");
    const QByteArray old = kind.make("[Settings]\r\nperson=95\r\n", IniFile::kDefaultSizeLimit);
    WriteBytes(file, old);

    IniFile ini(file);
    QCOMPARE(ini.ReadString("Settings", "person", kDefault), kind.kept ? "95" : kDefault);
    const QString message = RaisedMessage([&] {
        ini.WriteString("Settings", "person", "90");
        ini.UpdateFile();
    });
    if (kind.kept) {
        QCOMPARE(message, QString());
        QCOMPARE(ReadBytes(file), kind.make("[Settings]\r\nperson=90\r\n", 0));
    } else {
        QCOMPARE(message, "Unable to write to " + QDir::toNativeSeparators(file));
        QVERIFY(ReadBytes(file) == old);
    }
}

void TestIniFile::replacementKeepsIdentity_data()
{
    AddFaultRows(KeptIdentityFaults());
}

void TestIniFile::replacementKeepsIdentity()
{
    QFETCH(FileFault, fault);
    const QString file = Path("load.ksv");
    WriteBytes(file, "[Pax]\r\nFirst=1\r\n");
    const QStringList entries = QDir(Folder()).entryList(QDir::Files | QDir::Hidden);
    QByteArray before;
    QByteArray after;
    QString message;
    const bool ran = RunUnderFault(fault, file, [&](const QString& target) {
        before = IdentityOf(target);
        message = RaisedMessage([&] {
            IniFile ini(target);
            ini.WriteInteger("Pax", "First", 10);
            ini.UpdateFile();
        });
        after = IdentityOf(target);
    });
    if (!ran)
        return;
    QCOMPARE(message, QString());
    QCOMPARE(ReadBytes(file), "[Pax]\r\nFirst=10\r\n");
    QCOMPARE(after, before);
    QCOMPARE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), entries);
}

void TestIniFile::writeInPlace_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("syncFails");

    QTest::newRow("shorter content: cut to its length") << "1" << false;
    QTest::newRow("longer content") << "a longer value than before" << false;
    QTest::newRow("failing sync: old bytes put back") << "2" << true;
}

// A file with a second link is written in place, so that both names keep one file.
void TestIniFile::writeInPlace()
{
    QFETCH(QString, value);
    QFETCH(bool, syncFails);

    const QByteArray old = "[S]\r\nk=123456\r\n";
    const QString file = Path("a.ini");
    WriteBytes(file, old);
    QVERIFY(MakeHardLink(file, Path("b.ini")));
    const quint64 inode = FileNumberOf(file);
    if (syncFails)
        SetSyncCall([](const FileHandle&) { return EIO; });
    const auto restore = qScopeGuard([] { SetSyncCall(nullptr); });
    IniFile ini(file);
    ini.WriteString("S", "k", value);
    const QString message = RaisedMessage([&] { ini.UpdateFile(); });

    QCOMPARE(message,
             syncFails ? "Unable to write to " + QDir::toNativeSeparators(file) : QString());
    const QByteArray expected = syncFails ? old : "[S]\r\nk=" + value.toUtf8() + "\r\n";
    QCOMPARE(ReadBytes(file), expected);
    QCOMPARE(ReadBytes(Path("b.ini")), expected);
    QCOMPARE(FileNumberOf(file), inode);
}

// A save removes the temporary files that killed saves of the same file left behind: ours
// by their name, and not locked by a save that is running now. Nothing else goes.
void TestIniFile::staleTemporariesGo()
{
    const QString file = Path("a.ini");
    WriteBytes(file, "[S]\r\nk=1\r\n");
    const QStringList stale = {QStringLiteral(".a.ini.kestavo-0123456789abcdef"),
                               QStringLiteral(".a.ini.kestavo-1z141z3")}; // an older version's
    const QStringList kept = {
        QStringLiteral(".a.ini.kestavo-fedcba9876543210"), // in use: locked
        QStringLiteral(".a.ini.kestavo-original"),         // the kept original of ".a.ini"
        QStringLiteral("a.ini.kestavo-original"),
        QStringLiteral(".b.ini.kestavo-0123456789abcdef"), // another file's
        QStringLiteral(".a.ini.kestavo-89ABCDEF01234567"), // not ours: capitals
    };
    for (const QString& name : stale + kept)
        WriteBytes(Path(name), "old");
    const HeldLock inUse(Path(kept.first()));
    QVERIFY(inUse.Held());

    IniFile ini(file);
    ini.WriteString("S", "k", "2");
    ini.UpdateFile();

    QStringList expected = kept + QStringList{QStringLiteral("a.ini")};
    expected.sort();
    QCOMPARE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    QCOMPARE(ReadBytes(file), "[S]\r\nk=2\r\n");
}

void TestIniFile::fileErrorMessages_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing file") << ENOENT << "report.txt"
                                  << "File not found";
    QTest::newRow("missing folder") << ENOENT << "missing/report.txt"
                                    << "Invalid filename";
    QTest::newRow("not a folder") << ENOTDIR << "report.txt"
                                  << "Invalid filename";
    QTest::newRow("too many files") << EMFILE << "report.txt"
                                    << "Too many open files";
    QTest::newRow("access refused") << EACCES << "report.txt"
                                    << "File access denied";
    QTest::newRow("read-only file system") << EROFS << "report.txt"
                                           << "File access denied";
    // Another program holding the file, on either system.
    QTest::newRow("busy") << EBUSY << "report.txt"
                          << "File access denied";
    QTest::newRow("no space") << ENOSPC << "report.txt"
                              << "Disk full";
    QTest::newRow("file too large") << EFBIG << "report.txt"
                                    << "Disk full";
    QTest::newRow("other cause") << EIO << "report.txt"
                                 << "I/O error 5";
}

void TestIniFile::fileErrorMessages()
{
    QFETCH(int, error);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    QCOMPARE(RaisedMessage([&] { RaiseFileError(error, Path(name)); }), expected);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
