// SPDX-License-Identifier: GPL-3.0-or-later
#include "AircraftCfgFixture.h"
#include "PackageFixture.h"
#include "harness/FileFaults.h"
#include "harness/SystemFiles.h"
#include "model/AircraftCfgFile.h"
#include "model/Globals.h"
#include "model/PackageLayout.h"
#include "model/SettingsFile.h"
#include "platform/Conversions.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <cstdio>

class TestAircraftCfg : public AircraftCfgFixture {
    Q_OBJECT
private slots:
    void updatesOnlyTheValue_data();
    void updatesOnlyTheValue();
    void twoSavesInARow_data();
    void twoSavesInARow();
    void keepsTheOriginalOnce_data();
    void keepsTheOriginalOnce();
    void readOnlyLeftoverGoes();
    void leavesExactlyReadOnly();
    void loadedZfwGoesInAsItStands_data();
    void loadedZfwGoesInAsItStands();
    void refusedSaves_data();
    void refusedSaves();
    void choosingTheFile_data();
    void choosingTheFile();
    void storingFailureDisablesTheButton();
    void saveButtonAcrossUnitsAndPayloads();
    void faults_data();
    void faults();
    void failingSync_data();
    void failingSync();
    void handEditedFiles_data();
    void handEditedFiles();
    void packageSaves_data();
    void packageSaves();
    void packageRefusals_data();
    void packageRefusals();
    void failedListPutsTheFileBack_data();
    void failedListPutsTheFileBack();
    void listFaults_data();
    void listFaults();
    void listChangedMeanwhileKeepsTheChange();

private:
    QString Package() const { return WorkDir() + QStringLiteral("/Community/corvale-wide-body"); }
};

using Files = QMap<QString, QByteArray>;
Q_DECLARE_METATYPE(Files)

void TestAircraftCfg::updatesOnlyTheValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("zfw");
    QTest::addColumn<QByteArray>("after");

    const QByteArray cfg = Fixture();
    QTest::newRow("aircraft file")
        << cfg << "255733" << Replaced(cfg, kOldLine, "empty_weight = 255733.000000");
    const QByteArray otherCase =
        Replaced(Replaced(cfg, "[WEIGHT_AND_BALANCE]\r\n", "[Weight_And_Balance]\r\n"), kOldLine,
                 "EMPTY_WEIGHT = 180779.000000");
    QTest::newRow("names in other letter case")
        << otherCase << "255733"
        << Replaced(otherCase, "EMPTY_WEIGHT = 180779.000000", "EMPTY_WEIGHT = 255733.000000");
    const QByteArray noKey = Replaced(cfg, kOldLine + "\r\n", "");
    QTest::newRow("key missing: added at the end of its section")
        << noKey << "255733"
        << Replaced(noKey, "station_load.3 = 0, -60.0, 0.0, 0.0  \r\n",
                    "station_load.3 = 0, -60.0, 0.0, 0.0  \r\nempty_weight=255733.000000\r\n");
    const QByteArray noSection = Replaced(cfg, "[WEIGHT_AND_BALANCE]\r\n", "");
    QTest::newRow("section missing: added at the end")
        << noSection << "255733"
        << noSection + "[WEIGHT_AND_BALANCE]\r\nempty_weight=255733.000000\r\n";
    QTest::newRow("a comment behind the value stays")
        << Replaced(cfg, kOldLine, "empty_weight = 180779.5   // lbs, from the maker") << "255733"
        << Replaced(cfg, kOldLine, "empty_weight = 255733.000000   // lbs, from the maker");
    QTest::newRow("a semicolon comment behind the value stays")
        << Replaced(cfg, kOldLine, "empty_weight=1\t; set by hand") << "7"
        << Replaced(cfg, kOldLine, "empty_weight=7.000000\t; set by hand");
    // Found with hostile files: the comment was cut at the 2047 characters a read gives
    // back, and bytes that are not UTF-8 came back as replacement characters.
    const QByteArray longComment = "// " + QByteArray(3000, 'c') + " end";
    QTest::newRow("a comment longer than a read gives back stays whole")
        << Replaced(cfg, kOldLine, "empty_weight = 7 " + longComment) << "255733"
        << Replaced(cfg, kOldLine, "empty_weight = 255733.000000 " + longComment);
    QTest::newRow("a comment in Windows-1251 stays byte for byte")
        << Replaced(cfg, kOldLine, "empty_weight = 7 // \xe2\xe5\xf1 \xef\xf3\xf1\xf2\xee\xe9")
        << "255733"
        << Replaced(cfg, kOldLine,
                    "empty_weight = 255733.000000 // \xe2\xe5\xf1 \xef\xf3\xf1\xf2\xee\xe9");
    QTest::newRow("a comment after a long run of blanks")
        << Replaced(cfg, kOldLine, "empty_weight = 7" + QByteArray(200000, ' ') + "x ; kept")
        << "255733" << Replaced(cfg, kOldLine, "empty_weight = 255733.000000 ; kept");
    QTest::newRow("integer text as it stands")
        << cfg << " +0255733" << Replaced(cfg, kOldLine, "empty_weight =  +0255733.000000");
    QTest::newRow("LF line ends, no final line end")
        << QByteArray("[WEIGHT_AND_BALANCE]\nempty_weight=1") << "-3"
        << QByteArray("[WEIGHT_AND_BALANCE]\nempty_weight=-3.000000");
    QTest::newRow("empty file") << QByteArray() << "0"
                                << QByteArray("[WEIGHT_AND_BALANCE]\r\nempty_weight=0.000000\r\n");
}

void TestAircraftCfg::updatesOnlyTheValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, zfw);
    WriteFile(cfg_, before);
    SetMode(cfg_, 0644);
    Form1->Radio_lbs->SetChecked(true);
    Choose(cfg_);
    QVERIFY(Form1->BitBtn1->isEnabled());
    Form1->edt_zfw->SetText(zfw);

    Form1->BitBtn1->click();
    ExpectBoxes({InfoBox(kRussianSaved)});
    QTEST(ReadFile(cfg_), "after");
    QCOMPARE(ModeOf(cfg_), unsigned(0444));
    // Nothing beside it but the original: no temporary file left behind.
    QCOMPARE(QDir(WorkDir() + QStringLiteral("/sim/Corvale"))
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             (QStringList{QStringLiteral("AirCraft.cfg"),
                          QStringLiteral("AirCraft.cfg.kestavo-original")}));
}

void TestAircraftCfg::twoSavesInARow_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("saved");
    QTest::newRow("Russian") << true << kRussianSaved;
    QTest::newRow("English") << false << kEnglishSaved;
}

// The flow of a user: pounds, choose the file, set the load, save; once more with another
// load. Each save clears the read-only state the one before left.
void TestAircraftCfg::twoSavesInARow()
{
    QFETCH(bool, russian);
    QFETCH(QString, saved);
    LangRussian = russian;
    LangEnglish = !russian;
    WriteFile(cfg_, Fixture());
    SetMode(cfg_, 0664);
    TForm1& f = *Form1;
    f.Radio_lbs->SetChecked(true);
    Choose(cfg_);
    // Kept as the system writes paths (Windows: with backslashes).
    QCOMPARE(ReadAircraftCfgPath(), QDir::toNativeSeparators(cfg_));

    f.ScrollBar3->SetPosition(100);
    f.ScrollBar5->SetPosition(2000);
    const QString first = f.edt_zfw->Text();
    f.BitBtn1->click();
    ExpectBoxes({InfoBox(saved)});
    QCOMPARE(ReadFile(cfg_),
             Replaced(Fixture(), kOldLine, "empty_weight = " + first.toUtf8() + ".000000"));
    QCOMPARE(ModeOf(cfg_), unsigned(0444));

    f.ScrollBar3->SetPosition(150);
    const QString second = f.edt_zfw->Text();
    QVERIFY(second != first);
    f.BitBtn1->click();
    ExpectBoxes({InfoBox(saved)});
    QCOMPARE(ReadFile(cfg_),
             Replaced(Fixture(), kOldLine, "empty_weight = " + second.toUtf8() + ".000000"));
    QCOMPARE(ModeOf(cfg_), unsigned(0444));
}

void TestAircraftCfg::keepsTheOriginalOnce_data()
{
    QTest::addColumn<bool>("linked");      // the chosen path is a symbolic link to the file
    QTest::addColumn<QByteArray>("older"); // a copy kept before; null: none
    QTest::addColumn<unsigned>("mode");    // the file's before the first update
    QTest::addColumn<bool>("elevated");    // the older copy is the Administrators group's
    QTest::newRow("plain file") << false << QByteArray() << 0640u << false;
    // The copy is read-only before its temporary name goes, which Windows' DeleteFileW
    // refuses for a read-only file.
    QTest::newRow("read-only file") << false << QByteArray() << 0440u << false;
    QTest::newRow("through a symbolic link: beside the linked file")
        << true << QByteArray() << 0640u << false;
    QTest::newRow("a copy kept before stays")
        << false << QByteArray("empty_weight=1\r\n") << 0640u << false;
    // What an elevated administrator's save made belongs to the group, not to the user.
    QTest::newRow("a copy kept by an elevated save stays")
        << false << QByteArray("empty_weight=1\r\n") << 0640u << true;
}

// The first update keeps the file as it came beside it, with its mode, and leaves nothing
// else beside it; no later update touches that copy.
void TestAircraftCfg::keepsTheOriginalOnce()
{
    QFETCH(bool, linked);
    QFETCH(QByteArray, older);
    QFETCH(unsigned, mode);
    QFETCH(bool, elevated);
    if (linked && !SymbolicLinks())
        QSKIP("no symbolic links here");
    const OwnedByAdministrators administrators(elevated ? ".kestavo-original" : "/");
    if (elevated && !administrators.Active())
        QSKIP("no owner of an elevated administrator's files here");
    const QString real = linked ? LinkToStoredFile() : cfg_;
    const QString original = real + QStringLiteral(".kestavo-original");
    WriteFile(real, Fixture());
    SetMode(real, mode);
    if (!older.isNull()) {
        WriteFile(original, older);
        SetMode(original, 0600);
    }
    const QByteArray kept = older.isNull() ? Fixture() : older;
    const unsigned keptMode = older.isNull() ? mode : 0600;
    Form1->Radio_lbs->SetChecked(true);
    Choose(cfg_);

    for (const char* zfw : {"255733", "255800"}) {
        SaveZfw(zfw, real, AsKept(0440));
        QCOMPARE(ReadFile(original), kept);
        QCOMPARE(ModeOf(original), AsKept(keptMode));
        QCOMPARE(QDir(QFileInfo(real).absolutePath())
                     .entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{QFileInfo(real).fileName(), QFileInfo(original).fileName()}));
    }
    if (linked)
        QVERIFY(!QFile::exists(cfg_ + QStringLiteral(".kestavo-original")));
}

// What an earlier version left beside a read-only original that it kept (the copy's
// temporary name, a second link of it, read-only too) goes at the next save; the kept
// copy stays read-only, with its bytes.
void TestAircraftCfg::readOnlyLeftoverGoes()
{
    const QString original = cfg_ + QStringLiteral(".kestavo-original");
    const QString leftover =
        QFileInfo(cfg_).absolutePath() +
        QStringLiteral("/.AirCraft.cfg.kestavo-original.kestavo-0123456789abcdef");
    WriteFile(cfg_, Fixture());
    WriteFile(original, Fixture());
    SetMode(original, 0444);
    if (!MakeHardLink(original, leftover))
        QSKIP("no hard links here");
    Form1->Radio_lbs->SetChecked(true);
    Choose(cfg_);
    SaveZfw("255733", cfg_);
    QVERIFY(!QFileInfo::exists(leftover));
    QCOMPARE(ReadFile(original), Fixture());
    QCOMPARE(ModeOf(original), AsKept(0444));
}

// Whatever attributes the file had, an update leaves exactly read-only (Windows: hidden and
// system go too, as the program always cleared them).
void TestAircraftCfg::leavesExactlyReadOnly()
{
    WriteFile(cfg_, Fixture());
    if (!MakeHiddenSystemFile(cfg_))
        QSKIP("no hidden and system attributes here");
    Form1->Radio_lbs->SetChecked(true);
    Choose(cfg_);
    for (const char* zfw : {"255733", "255800"}) {
        SaveZfw(zfw, cfg_);
        QCOMPARE(OtherAttributesOf(cfg_), QByteArray());
    }
}

void TestAircraftCfg::loadedZfwGoesInAsItStands_data()
{
    QTest::addColumn<QByteArray>("zfw");
    QTest::addColumn<QString>("message"); // empty: written as it stands
    QTest::newRow("integer text") << QByteArray("0255733") << QString();
    QTest::newRow("not an integer")
        << QByteArray("255733.5") << "'255733.5' is not a valid integer value.";
    QTest::newRow("empty") << QByteArray("") << "'' is not a valid integer value.";
}

// A payload file's ZFW text stays in the field; the save takes it exactly as it stands,
// or refuses it when it is no integer.
void TestAircraftCfg::loadedZfwGoesInAsItStands()
{
    QFETCH(QByteArray, zfw);
    QFETCH(QString, message);
    WriteFile(cfg_, Fixture());
    TForm1& f = *Form1;
    f.Radio_lbs->SetChecked(true);
    Choose(cfg_);
    f.ScrollBar3->SetPosition(100);
    const QString payload = WorkDir() + QStringLiteral("/load.ksv");
    WriteFile(payload, "[Load]\r\nZFW=" + zfw + "\r\n");
    dialogs.fileAnswers << payload;
    f.LoadPayload1->trigger();
    QCOMPARE(f.edt_zfw->Text(), QString::fromLatin1(zfw));

    f.BitBtn1->click();
    if (message.isEmpty()) {
        ExpectBoxes({InfoBox(kRussianSaved)});
        QCOMPARE(ReadFile(cfg_),
                 Replaced(Fixture(), kOldLine, "empty_weight = " + zfw + ".000000"));
    } else {
        ExpectBoxes({ErrorBox(message)});
        QCOMPARE(ReadFile(cfg_), Fixture());
    }
}

void TestAircraftCfg::refusedSaves_data()
{
    // null: no settings file; "stored": the path; "device": a device's name beside it
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("zfw");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("message");

    const QByteArray stored = "stored";
    QTest::newRow("no stored path")
        << QByteArray() << "255733" << true << "Файл AirCraft.cfg не выбран, ничего не записано.";
    QTest::newRow("no stored path, English")
        << QByteArray() << "255733" << false
        << "No AirCraft.cfg file has been chosen; nothing was written.";
    QTest::newRow("empty stored path")
        << QByteArray("[Settings]\r\nperson=80\r\n[Directory]\r\nfile=\r\n") << "255733" << true
        << "Файл AirCraft.cfg не выбран, ничего не записано.";
    QTest::newRow("ZFW not an integer")
        << stored << "255733.5" << true << "'255733.5' is not a valid integer value.";
    QTest::newRow("ZFW with letters")
        << stored << "25e3" << true << "'25e3' is not a valid integer value.";
    QTest::newRow("ZFW empty") << stored << "" << false << "'' is not a valid integer value.";
    QTest::newRow("ZFW too large for an integer")
        << stored << "2147483648" << true << "'2147483648' is not a valid integer value.";
    // An older settings file may hold such a path, stored before the choice refused it.
    if (DeviceNamesReserved())
        QTest::newRow("stored path with a device's name")
            << QByteArray("device") << "255733" << false
            << "Windows keeps the name \"aux.cfg\" for a device: a file of that name could be "
               "neither opened nor deleted. Choose another name; nothing was written.";
}

// Nothing is written and the file keeps its read-only state from an earlier save.
void TestAircraftCfg::refusedSaves()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, zfw);
    QFETCH(bool, russian);
    QFETCH(QString, message);
    LangRussian = russian;
    LangEnglish = !russian;
    WriteFile(cfg_, Fixture());
    SetMode(cfg_, 0444);
    if (settings == "stored")
        WriteSettings(SettingsWithPath(cfg_));
    else if (settings == "device")
        WriteSettings(
            SettingsWithPath(QFileInfo(cfg_).absolutePath() + QStringLiteral("/aux.cfg")));
    else if (!settings.isNull())
        WriteSettings(settings);
    Form1->edt_zfw->SetText(zfw);

    Save();
    ExpectBoxes({ErrorBox(message)});
    QCOMPARE(ReadFile(cfg_), Fixture());
    QCOMPARE(ModeOf(cfg_), unsigned(0444));
}

void TestAircraftCfg::choosingTheFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("message"); // empty: the path is taken

    const QString longest = u'/' + QString(2046, u'a');
    QTest::newRow("2047 characters") << longest << true << QString();
    QTest::newRow("2048 characters")
        << longest + u'b' << true << "Файл не выбран: путь к нему длиннее 2047 символов.";
    QTest::newRow("2048 characters, English")
        << longest + u'b' << false
        << "The file was not chosen: its path is longer than 2047 characters.";
    QTest::newRow("line break") << "/sim/Corvale\n/AirCraft.cfg" << false
                                << "The file was not chosen: its path holds a line break.";
    QTest::newRow("carriage return") << "/sim/Corvale\r/AirCraft.cfg" << true
                                     << "Файл не выбран: путь к нему содержит перевод строки.";
    QTest::newRow("blank at the end")
        << "/sim/Corvale/AirCraft.cfg " << false
        << "The file was not chosen: its path begins or ends with a blank.";
    QTest::newRow("blank inside") << "/sim/Corvale wide/AirCraft.cfg" << true << QString();
    // Windows keeps the name for a device: no file of it could be opened or removed.
    const bool devices = DeviceNamesReserved();
    QTest::newRow("a device's name")
        << "/sim/Corvale/nul.cfg" << false
        << (devices ? QStringLiteral("The file was not chosen: Windows keeps its name, "
                                     "\"nul.cfg\", for a device.")
                    : QString());
    QTest::newRow("a device's name, Russian")
        << "/sim/Corvale/COM1" << true
        << (devices ? QStringLiteral("Файл не выбран: его имя, «COM1», Windows отводит "
                                     "устройству.")
                    : QString());
    QTest::newRow("not UTF-16 text")
        << QStringLiteral("/sim/Corvale/") + QChar(0xD800) + QStringLiteral(".cfg") << false
        << "The file was not chosen: its path does not read back unchanged from the "
           "settings file.";
}

// A path the settings file could not give back whole is refused, and the button goes off,
// so that no save writes into the file chosen before.
void TestAircraftCfg::choosingTheFile()
{
    QFETCH(QString, path);
    QFETCH(bool, russian);
    QFETCH(QString, message);
    LangRussian = russian;
    LangEnglish = !russian;
    WriteFile(cfg_, Fixture());
    Form1->Radio_lbs->SetChecked(true);
    Choose(cfg_);
    QVERIFY(Form1->BitBtn1->isEnabled());
    const QByteArray settings = ReadFile(SettingsFilePath());

    Choose(path);
    if (message.isEmpty()) {
        ExpectNoBox();
        QVERIFY(Form1->BitBtn1->isEnabled());
        QCOMPARE(ReadAircraftCfgPath(), QDir::toNativeSeparators(path));
        return;
    }
    ExpectBoxes({ErrorBox(message)});
    QVERIFY(!Form1->BitBtn1->isEnabled());
    Form1->BitBtn1->click(); // a disabled button takes no click
    ExpectNoBox();
    QCOMPARE(ReadFile(cfg_), Fixture());
    if (message.contains(QStringLiteral("read back")))
        return; // stored, but found changed
    QCOMPARE(ReadFile(SettingsFilePath()), settings);
}

void TestAircraftCfg::storingFailureDisablesTheButton()
{
    WriteFile(cfg_, Fixture());
    Form1->Radio_lbs->SetChecked(true);
    Choose(cfg_);
    QVERIFY(Form1->BitBtn1->isEnabled());

    // The settings file's name is taken by a folder: the new path cannot be stored.
    const QString settings = SettingsFilePath();
    QVERIFY(QFile::remove(settings));
    QVERIFY(QDir().mkdir(settings));
    const QString other = WorkDir() + QStringLiteral("/sim/Other.cfg");
    WriteFile(other, Fixture());
    Choose(other);
    ExpectBoxes({ErrorBox("Unable to write to " + QDir::toNativeSeparators(settings) + '.')});
    QVERIFY(!Form1->BitBtn1->isEnabled());
    QCOMPARE(AircraftCfgPath, QDir::toNativeSeparators(other));

    // Once the settings file works again, a choice enables the button again.
    QVERIFY(QDir().rmdir(settings));
    Choose(other);
    QVERIFY(Form1->BitBtn1->isEnabled());
    Form1->BitBtn1->click();
    ExpectBoxes({InfoBox(kRussianSaved)});
    QCOMPARE(ReadFile(cfg_), Fixture());
    QVERIFY(ReadFile(other) != Fixture());
}

void TestAircraftCfg::saveButtonAcrossUnitsAndPayloads()
{
    TForm1& f = *Form1;
    WriteFile(cfg_, Fixture());
    QVERIFY(!f.BitBtn1->isEnabled());

    // In kilograms the path is stored, but the button stays off.
    Choose(cfg_);
    QCOMPARE(ReadAircraftCfgPath(), QDir::toNativeSeparators(cfg_));
    QVERIFY(!f.BitBtn1->isEnabled());
    f.Radio_lbs->SetChecked(true);
    QVERIFY(!f.BitBtn1->isEnabled());

    Choose(cfg_);
    QVERIFY(f.BitBtn1->isEnabled());
    // A cancelled choice changes neither the button nor the stored path.
    Choose(QString());
    QVERIFY(f.BitBtn1->isEnabled());
    QCOMPARE(AircraftCfgPath, QString());
    QCOMPARE(ReadAircraftCfgPath(), QDir::toNativeSeparators(cfg_));

    f.Radio_kg->SetChecked(true);
    QVERIFY(!f.BitBtn1->isEnabled());
    f.Radio_lbs->SetChecked(true);
    QVERIFY(!f.BitBtn1->isEnabled());
    Choose(cfg_);
    QVERIFY(f.BitBtn1->isEnabled());

    // Loading a kilogram payload switches to kilograms and so disables it.
    const QString payload = WorkDir() + QStringLiteral("/kg.ksv");
    WriteFile(payload, "[Measure]\r\nUnit=kg\r\n");
    dialogs.fileAnswers << payload;
    f.LoadPayload1->trigger();
    QVERIFY(f.Radio_kg->Checked());
    QVERIFY(!f.BitBtn1->isEnabled());
    ExpectNoBox();
}

void TestAircraftCfg::faults_data()
{
    QTest::addColumn<FileFault>("fault");
    QTest::addColumn<QString>("error"); // empty: the save succeeds; %1: the path
    QMap<QString, QString> errors = {
        // A save clears the read-only state, as it does after every save.
        {QStringLiteral("read-only file"), QString()},
        // No copy of the original can be made there, so nothing is written.
        {QStringLiteral("read-only file in a folder without write permission"),
         QStringLiteral("Копия исходного файла %1.kestavo-original не создана: File access "
                        "denied. AirCraft.cfg не изменён")},
        // Only the simulator's own file is updated; a missing one is never made up.
        {QStringLiteral("new file in a folder without write permission"),
         QStringLiteral("File not found")},
        {QStringLiteral("full disk, new file"), QStringLiteral("File not found")},
        {QStringLiteral("missing folder"), QStringLiteral("Invalid filename")},
        {QStringLiteral("full disk"), QStringLiteral("Unable to write to %1")},
        {QStringLiteral("name taken by a folder"), QStringLiteral("Unable to write to %1")},
        {QStringLiteral("unreadable file"), QStringLiteral("Unable to write to %1")},
        {QStringLiteral("read-only file of another owner"),
         QStringLiteral("Unable to write to %1")},
        // Written through the link, like the plain read-only file.
        {QStringLiteral("symbolic link to a read-only file"), QString()},
        {QStringLiteral("symbolic link loop"), QStringLiteral("I/O error 40")},
        // The copy of the original is flushed first: without it nothing is written.
        {QStringLiteral("failing sync"),
         QStringLiteral("Копия исходного файла %1.kestavo-original не создана: Disk full. "
                        "AirCraft.cfg не изменён")},
        {QStringLiteral("failing folder flush"),
         QStringLiteral("Копия исходного файла %1.kestavo-original не создана: I/O error 5. "
                        "AirCraft.cfg не изменён")},
        {QStringLiteral("new file in a read-only folder"), QStringLiteral("File not found")},
        // Another program holds the file: the write is tried again for a moment, then
        // given up with the old file whole (the copy of the original made before it).
        {QStringLiteral("held open without share-delete"), QStringLiteral("Unable to write to %1")},
        {QStringLiteral("held open by an editor"), QStringLiteral("Unable to write to %1")},
    };
    // A file under the copy's name that Kestavo did not make is not the aircraft's own:
    // keeping it would let a restore install someone else's content.
    const QString notOurs = QStringLiteral(
        "Файл %1.kestavo-original создан не Kestavo (это не обычный файл или у него другой "
        "владелец), и он не может служить копией исходного файла. AirCraft.cfg не изменён");
    QList<FileFault> faults = StandardFileFaults() + MoreFileFaults();
    for (const FileFault& planted : PlantedCopyFaults(QStringLiteral(".kestavo-original"))) {
        faults.append(planted);
        errors.insert(planted.name, notOurs);
    }
    for (const FileFault& fault : faults) {
        if (!errors.contains(fault.name))
            qFatal("no expectation for the fault '%s'", qPrintable(fault.name));
        QTest::addRow("%s", qPrintable(fault.name)) << fault << errors.value(fault.name);
    }
}

void TestAircraftCfg::faults()
{
    QFETCH(FileFault, fault);
    QFETCH(QString, error);

    // A short old value, so that the new one needs more room than a full disk leaves.
    const QByteArray old = Replaced(Fixture(), kOldLine, "empty_weight = 7");
    const QString folder = WorkDir() + QStringLiteral("/sim/Corvale");
    WriteFile(cfg_, old);
    const QMap<QString, QByteArray> before = FolderSnapshot(folder);
    Form1->edt_zfw->SetText(QStringLiteral("255733"));
    QString path;
    const bool ran = RunUnderFault(fault, cfg_, [&](const QString& target) {
        path = target;
        WriteBeyondDiskLimit(SettingsFilePath(), SettingsWithPath(target));
        Save();
    });
    if (!ran)
        return;

    const QByteArray updated = Replaced(old, "empty_weight = 7", "empty_weight = 255733.000000");
    if (error.isEmpty()) {
        ExpectBoxes({InfoBox(kRussianSaved)});
        QCOMPARE(ReadFile(cfg_), updated);
        // The first update of a read-only file kept a read-only original: no temporary
        // file of it stays behind, on a system that refuses to remove read-only files too.
        for (const QString& name : FolderSnapshot(folder).keys())
            QVERIFY2(!QFileInfo(name).fileName().startsWith(u'.'), qPrintable(name));
    } else {
        if (error.contains(QStringLiteral("%1")))
            error = error.arg(QDir::toNativeSeparators(path));
        ExpectBoxes({ErrorBox(WithFullStop(error))});
        // The copy of the original is made before the write, and may stay as it came.
        QMap<QString, QByteArray> after = FolderSnapshot(folder);
        const QByteArray kept = after.take(QStringLiteral("AirCraft.cfg.kestavo-original"));
        QVERIFY(kept.isEmpty() || kept.endsWith(": " + old));
        QCOMPARE(after, before);
    }

    // Once the fault is gone, the program still saves.
    SetMode(cfg_, 0644);
    WriteSettings(SettingsWithPath(cfg_));
    Save();
    ExpectBoxes({InfoBox(kRussianSaved)});
    QCOMPARE(ReadFile(cfg_), updated);
    QCOMPARE(ModeOf(cfg_), unsigned(0444));
}

void TestAircraftCfg::failingSync_data()
{
    QTest::addColumn<bool>("copyKept");   // an earlier update kept the original
    QTest::addColumn<QString>("message"); // %1: AirCraft.cfg
    QTest::newRow("first update: the copy of the original")
        << false
        << "Копия исходного файла %1.kestavo-original не создана: Disk full. AirCraft.cfg не "
           "изменён.";
    QTest::newRow("later update: AirCraft.cfg") << true << "Unable to write to %1.";
}

// A flush that fails leaves the folder as it was: no copy, no temporary file, AirCraft.cfg
// with its bytes and mode.
void TestAircraftCfg::failingSync()
{
    QFETCH(bool, copyKept);
    QFETCH(QString, message);
    const QString folder = WorkDir() + QStringLiteral("/sim/Corvale");
    WriteFile(cfg_, Fixture());
    WriteSettings(SettingsWithPath(cfg_));
    if (copyKept) {
        Form1->edt_zfw->SetText(QStringLiteral("255733"));
        Save();
        ExpectBoxes({InfoBox(kRussianSaved)});
    }
    const QMap<QString, QByteArray> before = FolderSnapshot(folder);
    Form1->edt_zfw->SetText(QStringLiteral("255800"));
    {
        SetSyncCall([](const FileHandle&) { return ENOSPC; });
        const auto restore = qScopeGuard([] { SetSyncCall(nullptr); });
        Save();
    }
    ExpectBoxes({ErrorBox(message.arg(QDir::toNativeSeparators(cfg_)))});
    QCOMPARE(FolderSnapshot(folder), before);

    Save();
    ExpectBoxes({InfoBox(kRussianSaved)});
    QCOMPARE(ReadFile(cfg_), Replaced(Fixture(), kOldLine, "empty_weight = 255800.000000"));
    QCOMPARE(ReadFile(cfg_ + QStringLiteral(".kestavo-original")), Fixture());
}

void TestAircraftCfg::handEditedFiles_data()
{
    AddHandEditedRows();
}

// A file that begins with a byte-order mark gets its value replaced; one that cannot be
// edited as text is refused before anything is written, and never called modified.
void TestAircraftCfg::handEditedFiles()
{
    QFETCH(HandEditedFile, kind);
    const QByteArray old =
        kind.make("[WEIGHT_AND_BALANCE]\r\nempty_weight = 7\r\n", kAircraftCfgSizeLimit);
    WriteFile(cfg_, old);
    SetMode(cfg_, 0444);
    WriteSettings(SettingsWithPath(cfg_));
    Form1->edt_zfw->SetText(QStringLiteral("255733"));
    const QMap<QString, QByteArray> before =
        kind.kept ? QMap<QString, QByteArray>() : FolderSnapshot(WorkDir() + "/sim/Corvale");
    Save();
    if (kind.kept) {
        ExpectBoxes({InfoBox(kRussianSaved)});
        QCOMPARE(ReadFile(cfg_),
                 kind.make("[WEIGHT_AND_BALANCE]\r\nempty_weight = 255733.000000\r\n", 0));
    } else {
        ExpectBoxes(
            {ErrorBox(WithFullStop("Unable to write to " + QDir::toNativeSeparators(cfg_)))});
        QVERIFY(FolderSnapshot(WorkDir() + "/sim/Corvale") == before);
    }
}

void TestAircraftCfg::packageSaves_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("package");
    QTest::addColumn<QString>("chosen");  // in the package
    QTest::addColumn<QString>("written"); // in the package
    QTest::addColumn<QByteArray>("from"); // the line of the written file a save replaces

    const QString aircraft = AircraftFolder() + u'/';
    const QString aircraftCfg = aircraft + QStringLiteral("aircraft.cfg");
    const QString flightModel = aircraft + QStringLiteral("flight_model.cfg");
    QTest::newRow("2020: flight_model.cfg beside aircraft.cfg")
        << AircraftOf2020() << true << aircraftCfg << flightModel << kFlightModelLine;
    Files ported = AircraftOf2020();
    ported[aircraftCfg] = Fixture();
    QTest::newRow("aircraft.cfg with the section, in a package")
        << ported << true << aircraftCfg << aircraftCfg << kOldLine;
    const QString common = aircraft + QStringLiteral("common/config/flight_model.cfg");
    const QString preset = aircraft + QStringLiteral("presets/corvale/wb200/config/aircraft.cfg");
    QTest::newRow("2024 modular: common/config/flight_model.cfg")
        << ModularAircraftOf2024() << true << preset << common << kFlightModelLine;
    QTest::newRow("modular, outside a package")
        << ModularAircraftOf2024() << false << preset << common << kFlightModelLine;
    Files otherCase;
    const Files of2020 = AircraftOf2020();
    for (auto it = of2020.cbegin(); it != of2020.cend(); ++it)
        otherCase.insert(
            QString(it.key())
                .replace(QStringLiteral("aircraft.cfg"), QStringLiteral("AIRCRAFT.CFG"))
                .replace(QStringLiteral("flight_model"), QStringLiteral("Flight_Model")),
            it.value());
    QTest::newRow("names in other letter case")
        << otherCase << true << aircraft + QStringLiteral("AIRCRAFT.CFG")
        << aircraft + QStringLiteral("Flight_Model.cfg") << kFlightModelLine;
    Files noSection = AircraftOf2020();
    noSection[flightModel] = "[VERSION]\r\nmajor = 1\r\nminor = 0\r\n";
    QTest::newRow("flight_model.cfg without the section: aircraft.cfg gets it")
        << noSection << true << aircraftCfg << aircraftCfg << QByteArray();
}

// A save writes the file that holds the aircraft's weight and changes nothing else: of that
// file only the value, of the package's list only the size and date of the file's entry,
// which then tell the file's true size and last write time.
void TestAircraftCfg::packageSaves()
{
    QFETCH(Files, files);
    QFETCH(bool, package);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, from);
    WritePackage(Package(), files, package);
    const QString writtenPath = Package() + u'/' + written;
    const QString layout = Package() + QStringLiteral("/layout.json");
    QMap<QString, QByteArray> before = FolderSnapshot(Package());
    before.remove(written);
    before.remove(QStringLiteral("layout.json"));
    Form1->Radio_lbs->SetChecked(true);
    Choose(Package() + u'/' + chosen);

    for (const QByteArray& zfw : {QByteArray("255733"), QByteArray("98765")}) {
        Form1->edt_zfw->SetText(QString::fromLatin1(zfw));
        Form1->BitBtn1->click();
        ExpectBoxes({InfoBox(kRussianSaved)});
        const QByteArray expected =
            from.isEmpty()
                ? files[written] + "[WEIGHT_AND_BALANCE]\r\nempty_weight=" + zfw + ".000000\r\n"
            : from == kOldLine ? Replaced(files[written], from, "empty_weight = " + zfw + ".000000")
                               : Replaced(files[written], from, FlightModelLineFor(zfw));
        QCOMPARE(ReadFile(writtenPath), expected);
        QCOMPARE(ModeOf(writtenPath), unsigned(0444));
        QCOMPARE(ReadFile(writtenPath + QStringLiteral(".kestavo-original")), files[written]);
        QCOMPARE(ReadAircraftCfgPath(), QDir::toNativeSeparators(Package() + u'/' + chosen));

        QMap<QString, QByteArray> after = FolderSnapshot(Package());
        after.remove(written);
        after.remove(written + QStringLiteral(".kestavo-original"));
        after.remove(QStringLiteral("layout.json"));
        QCOMPARE(after, before);
        if (!package) {
            QVERIFY(!QFile::exists(layout));
            continue;
        }
        qint64 date = 0;
        QVERIFY(LastWriteFileTime(NativePath(writtenPath), date));
        QCOMPARE(date / 10000 * 10000, FileTimeToTheMillisecond(writtenPath));
        QCOMPARE(ReadFile(layout),
                 LayoutOf(WithRow(RowsOf(files), written, expected.size(), date)));
    }
}

void TestAircraftCfg::packageRefusals_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QByteArray>("layout"); // null: the true one
    QTest::addColumn<bool>("readOnlyLayout");
    QTest::addColumn<bool>("russian");
    // %1: layout.json, %2: the file's path in the package, %3: the file
    QTest::addColumn<QString>("message");

    const Files aircraft = AircraftOf2020();
    const QString flightModel = AircraftFolder() + QStringLiteral("/flight_model.cfg");
    QList<LayoutRow> unlisted = RowsOf(aircraft);
    unlisted.removeIf([&](const LayoutRow& row) { return row.path == flightModel; });
    const QString notLoaded =
        QStringLiteral("%2 is not listed in the package's list of files, %1: the simulator "
                       "does not load this file. Nothing was written");
    QTest::newRow("not listed") << aircraft << LayoutOf(unlisted) << false << false << notLoaded;
    QTest::newRow("not listed, in Russian")
        << aircraft << LayoutOf(unlisted) << false << true
        << QStringLiteral("%2 не значится в списке файлов пакета %1: симулятор не загружает "
                          "этот файл. Ничего не записано");
    QTest::newRow("not JSON") << aircraft << QByteArray("{\"content\": [{\"path\": \"a\"}") << false
                              << false
                              << QStringLiteral("The package's list of files, %1, is not "
                                                "readable JSON (unterminated array at byte "
                                                "26). Nothing was written");
    QTest::newRow("no list of files")
        << aircraft << QByteArray("{\"content\": {}}") << false << false
        << QStringLiteral("The package's list of files, %1, is not readable JSON (no "
                          "\"content\" list of files). Nothing was written");
    QTest::newRow("a size that is no number")
        << aircraft
        << LayoutOf(RowsOf(aircraft))
               .replace(QByteArray::number(FlightModelCfg().size()) + ",",
                        '"' + QByteArray::number(FlightModelCfg().size()) + "\",")
        << false << false
        << QStringLiteral("The package's list of files, %1, gives %2 no size or date as a "
                          "number. Nothing was written");
    QTest::newRow("over the size limit")
        << aircraft << LayoutOf(RowsOf(aircraft)) + QByteArray(kLayoutSizeLimit, ' ') << false
        << false
        << QStringLiteral("The package's list of files, %1, is larger than 16 MB: Kestavo "
                          "cannot read it. Nothing was written");
    QTest::newRow("read-only layout.json")
        << aircraft << QByteArray() << true << false
        << QStringLiteral("The package's list of files, %1, cannot be written. Nothing was "
                          "written");
    Files binary = aircraft;
    binary[flightModel] =
        Replaced(FlightModelCfg(), "; lbs\r\n", QByteArray("; \0\x9c\x01\r\n", 7));
    QTest::newRow("a file with a NUL byte")
        << binary << QByteArray() << false << false
        << QStringLiteral("%3 is not a text file (it holds a NUL byte; it may be encrypted), "
                          "so Kestavo does not change it. Nothing was written");
}

// Whatever the package's list or the file cannot take is refused before anything is
// written: every file keeps its bytes and mode, and no copy is made.
void TestAircraftCfg::packageRefusals()
{
    QFETCH(Files, files);
    QFETCH(QByteArray, layout);
    QFETCH(bool, readOnlyLayout);
    QFETCH(bool, russian);
    QFETCH(QString, message);
    LangRussian = russian;
    LangEnglish = !russian;
    WritePackage(Package(), files);
    const QString layoutPath = Package() + QStringLiteral("/layout.json");
    if (!layout.isNull())
        WriteFile(layoutPath, layout);
    if (readOnlyLayout)
        SetMode(layoutPath, 0444);
    const QString flightModel = AircraftFolder() + QStringLiteral("/flight_model.cfg");
    const QMap<QString, QByteArray> before = FolderSnapshot(Package());
    Form1->Radio_lbs->SetChecked(true);
    Choose(Package() + u'/' + AircraftFolder() + QStringLiteral("/aircraft.cfg"));
    Form1->edt_zfw->SetText(QStringLiteral("255733"));

    Form1->BitBtn1->click();
    message.replace(QStringLiteral("%1"), QDir::toNativeSeparators(layoutPath))
        .replace(QStringLiteral("%2"), flightModel)
        .replace(QStringLiteral("%3"), QDir::toNativeSeparators(Package() + u'/' + flightModel));
    ExpectBoxes({ErrorBox(WithFullStop(message))});
    QCOMPARE(FolderSnapshot(Package()), before);
}

void TestAircraftCfg::failedListPutsTheFileBack_data()
{
    QTest::addColumn<bool>("savedBefore");
    QTest::newRow("first save") << false;
    QTest::newRow("later save") << true;
}

// The file is written before its entry can tell its new size and time. When the list's
// write fails after that, the file goes back as it was, and the error says so.
void TestAircraftCfg::failedListPutsTheFileBack()
{
    QFETCH(bool, savedBefore);
    const Files files = AircraftOf2020();
    WritePackage(Package(), files);
    const QString flightModel = AircraftFolder() + QStringLiteral("/flight_model.cfg");
    const QString layout = Package() + QStringLiteral("/layout.json");
    Form1->Radio_lbs->SetChecked(true);
    Choose(Package() + u'/' + AircraftFolder() + QStringLiteral("/aircraft.cfg"));
    if (savedBefore) {
        Form1->edt_zfw->SetText(QStringLiteral("98765"));
        Form1->BitBtn1->click();
        ExpectBoxes({InfoBox(kRussianSaved)});
    }
    QMap<QString, QByteArray> before = FolderSnapshot(Package());
    Form1->edt_zfw->SetText(QStringLiteral("255733"));
    {
        // Only the flush of the new list fails: it is the one file that begins so.
        SetSyncCall([](const FileHandle& file) {
            char start[12] = {};
            qint64 done = 0;
            if (ReadSome(file, 0, start, sizeof start, done) == 0 && done == sizeof start &&
                QByteArrayView(start, sizeof start) == QByteArrayView("{\r\n  \"conten"))
                return EIO;
            return FlushFile(file);
        });
        const auto restore = qScopeGuard([] { SetSyncCall(nullptr); });
        Form1->BitBtn1->click();
    }
    const QString shown = QDir::toNativeSeparators(Package() + u'/' + flightModel);
    ExpectBoxes({ErrorBox("Unable to write to " + QDir::toNativeSeparators(layout) +
                          ". Список файлов пакета не обновлён, поэтому " + shown +
                          " возвращён в прежний вид.")});
    QMap<QString, QByteArray> after = FolderSnapshot(Package());
    if (!savedBefore) {
        // The copy of the original is made before the write, and stays as it came.
        QCOMPARE(ReadFile(Package() + u'/' + flightModel + QStringLiteral(".kestavo-original")),
                 files[flightModel]);
        after.remove(flightModel + QStringLiteral(".kestavo-original"));
    }
    QCOMPARE(after, before);

    Form1->BitBtn1->click();
    ExpectBoxes({InfoBox(kRussianSaved)});
    const QByteArray expected =
        Replaced(files[flightModel], kFlightModelLine, FlightModelLineFor("255733"));
    QCOMPARE(ReadFile(Package() + u'/' + flightModel), expected);
    qint64 date = 0;
    QVERIFY(LastWriteFileTime(NativePath(Package() + u'/' + flightModel), date));
    QCOMPARE(ReadFile(layout),
             LayoutOf(WithRow(RowsOf(files), flightModel, expected.size(), date)));
}

void TestAircraftCfg::listFaults_data()
{
    QTest::addColumn<FileFault>("fault");
    QTest::addColumn<QString>("error"); // empty: the save succeeds; %1: layout.json, %2: the file
    const QString refused =
        QStringLiteral("The package's list of files, %1, cannot be written. Nothing was written");
    const QString unreadable =
        QStringLiteral("The package's list of files, %1, cannot be read. Nothing was written");
    const QString putBack = QStringLiteral("Unable to write to %1. The package's list of files "
                                           "was not updated, so %2 was put back as it was");
    const QMap<QString, QString> errors = {
        {QStringLiteral("read-only file"), refused},
        {QStringLiteral("read-only file in a folder without write permission"), refused},
        {QStringLiteral("read-only file of another owner"), refused},
        {QStringLiteral("symbolic link to a read-only file"), refused},
        {QStringLiteral("unreadable file"), unreadable},
        {QStringLiteral("symbolic link loop"), unreadable},
        // Without a layout.json the folder is no package.
        {QStringLiteral("full disk, new file"), QString()},
        // The new list is as long as the old one.
        {QStringLiteral("full disk"), QString()},
        // The copy of the original is flushed first: without it nothing is written.
        {QStringLiteral("failing sync"),
         QStringLiteral("The copy of the original file, %2.kestavo-original, could not be "
                        "made: Disk full. flight_model.cfg was not changed")},
        {QStringLiteral("failing folder flush"),
         QStringLiteral("The copy of the original file, %2.kestavo-original, could not be "
                        "made: I/O error 5. flight_model.cfg was not changed")},
        // Another program holds the list: its write fails after the file's.
        {QStringLiteral("held open without share-delete"), putBack},
        {QStringLiteral("held open by an editor"), putBack},
    };
    for (const FileFault& fault : StandardFileFaults() + MoreFileFaults()) {
        if (!fault.keepsPath)
            continue;
        if (!errors.contains(fault.name))
            qFatal("no expectation for the fault '%s'", qPrintable(fault.name));
        QTest::addRow("%s", qPrintable(fault.name)) << fault << errors.value(fault.name);
    }
}

// The package's list under each fault of the table that keeps its name: the save is refused
// before anything is written, or the file goes back as it was; and once the fault is gone,
// the program saves and the list is true.
void TestAircraftCfg::listFaults()
{
    QFETCH(FileFault, fault);
    QFETCH(QString, error);
    LangRussian = 0;
    LangEnglish = 1;
    const Files files = AircraftOf2020();
    WritePackage(Package(), files);
    const QString flightModel = AircraftFolder() + QStringLiteral("/flight_model.cfg");
    const QString flightModelPath = Package() + u'/' + flightModel;
    const QString layout = Package() + QStringLiteral("/layout.json");
    WriteSettings(SettingsWithPath(Package() + u'/' + AircraftFolder() + "/aircraft.cfg"));
    Form1->edt_zfw->SetText(QStringLiteral("255733"));
    const QByteArray expected =
        Replaced(files[flightModel], kFlightModelLine, FlightModelLineFor("255733"));
    QMap<QString, QByteArray> before = FolderSnapshot(Package());
    const bool ran = RunUnderFault(fault, layout, [](const QString&) { Save(); });
    if (!ran)
        return;
    if (error.isEmpty()) {
        ExpectBoxes({InfoBox(kEnglishSaved)});
        QCOMPARE(ReadFile(flightModelPath), expected);
    } else {
        error.replace(QStringLiteral("%1"), QDir::toNativeSeparators(layout))
            .replace(QStringLiteral("%2"), QDir::toNativeSeparators(flightModelPath));
        ExpectBoxes({ErrorBox(WithFullStop(error))});
        QMap<QString, QByteArray> after = FolderSnapshot(Package());
        const QByteArray kept = after.take(flightModel + QStringLiteral(".kestavo-original"));
        before.remove(flightModel + QStringLiteral(".kestavo-original"));
        QVERIFY(kept.isEmpty() || kept.endsWith(": " + files[flightModel]));
        QCOMPARE(after, before);
    }

    if (!QFile::exists(layout))
        return; // the fault took the list away: there is no package to keep true
    Save();
    ExpectBoxes({InfoBox(kEnglishSaved)});
    QCOMPARE(ReadFile(flightModelPath), expected);
    qint64 date = 0;
    QVERIFY(LastWriteFileTime(NativePath(flightModelPath), date));
    QCOMPARE(ReadFile(layout),
             LayoutOf(WithRow(RowsOf(files), flightModel, expected.size(), date)));
}

namespace {
// The list that another program changes while a save is under way, and its change.
QString changedList;
QByteArray changedListBytes;
} // namespace

// Another program (a second copy saving another aircraft of the package) changes the list
// while the file is written: its change stays, and the file's entry is true too.
void TestAircraftCfg::listChangedMeanwhileKeepsTheChange()
{
    const Files files = AircraftOf2020();
    WritePackage(Package(), files);
    const QString flightModel = AircraftFolder() + QStringLiteral("/flight_model.cfg");
    const QString engines = AircraftFolder() + QStringLiteral("/engines.cfg");
    changedList = Package() + QStringLiteral("/layout.json");
    // Shorter numbers, so that every entry after it moves.
    const QList<LayoutRow> theirs = WithRow(RowsOf(files), engines, 5, 6);
    changedListBytes = LayoutOf(theirs);
    WriteSettings(SettingsWithPath(Package() + u'/' + AircraftFolder() + "/aircraft.cfg"));
    Form1->edt_zfw->SetText(QStringLiteral("255733"));
    {
        // While the new flight_model.cfg is flushed.
        SetSyncCall([](const FileHandle& file) {
            char start[9] = {};
            qint64 done = 0;
            if (ReadSome(file, 0, start, sizeof start, done) == 0 && done == sizeof start &&
                QByteArrayView(start, sizeof start) == QByteArrayView("[VERSION]") &&
                AppFixture::ReadFile(changedList) != changedListBytes)
                AppFixture::WriteFile(changedList, changedListBytes);
            return FlushFile(file);
        });
        const auto restore = qScopeGuard([] { SetSyncCall(nullptr); });
        Save();
    }
    ExpectBoxes({InfoBox(kRussianSaved)});
    const QByteArray expected =
        Replaced(files[flightModel], kFlightModelLine, FlightModelLineFor("255733"));
    QCOMPARE(ReadFile(Package() + u'/' + flightModel), expected);
    qint64 date = 0;
    QVERIFY(LastWriteFileTime(NativePath(Package() + u'/' + flightModel), date));
    QCOMPARE(ReadFile(changedList), LayoutOf(WithRow(theirs, flightModel, expected.size(), date)));
}

QTEST_MAIN(TestAircraftCfg)
#include "tst_aircraftcfg.moc"
