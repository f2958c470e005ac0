// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/AppFixture.h"
#include "harness/FileFaults.h"
#include "harness/SystemFiles.h"
#include "model/Globals.h"
#include "model/IniFile.h"
#include "model/SettingsFile.h"
#include "pictures/PictureLibrary.h"
#include "platform/AppError.h"
#include "platform/Paths.h"
#include "ui/Unit3.h"
#include "ui/form1/Unit1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

class TestSettings : public AppFixture {
    Q_OBJECT
private slots:
    void path();
    void loadWeights_data();
    void loadWeights();
    void readsNeverCreateTheFile();
    void writesKeepEachOthersSections_data();
    void writesKeepEachOthersSections();
    void missingSettingsFolderIsAnError();
    void faults_data();
    void faults();
    void handEditedSettingsFile_data();
    void handEditedSettingsFile();
};

void TestSettings::path()
{
    // The executable's name with ".ini" in place of its extension (Windows: ".exe").
    const QString exe = QFileInfo(ExecutablePath()).completeBaseName();
    QCOMPARE(SettingsFilePath(), ConfigDir() + u'/' + exe + QStringLiteral(".ini"));
    QVERIFY(!exe.isEmpty());
}

void TestSettings::loadWeights_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("person");
    QTest::addColumn<int>("bag");
    QTest::newRow("no file") << QByteArray() << 80 << 20;
    QTest::newRow("only the path stored")
        << QByteArray("[Directory]\r\nfile=/a/b.cfg\r\n") << 80 << 20;
    QTest::newRow("stored") << QByteArray("[Settings]\r\nperson=95\r\nbag=25\r\n") << 95 << 25;
    QTest::newRow("one zero resets both")
        << QByteArray("[Settings]\r\nperson=0\r\nbag=25\r\n") << 80 << 20;
    QTest::newRow("bag missing resets both")
        << QByteArray("[Settings]\r\nperson=95\r\n") << 80 << 20;
    QTest::newRow("hexadecimal") << QByteArray("[Settings]\r\nperson=95\r\nbag=0x1E\r\n") << 95
                                 << 30;
    QTest::newRow("letters") << QByteArray("[Settings]\r\nperson=abc\r\nbag=25\r\n") << 80 << 20;
    QTest::newRow("negative kept")
        << QByteArray("[Settings]\r\nperson=-5\r\nbag=20\r\n") << -5 << 20;
    QTest::newRow("names in capitals")
        << QByteArray("[SETTINGS]\r\nPERSON=70\r\nBag=10\r\n") << 70 << 10;
    QTest::newRow("empty file") << QByteArray("") << 80 << 20;
}

void TestSettings::loadWeights()
{
    QFETCH(QByteArray, content);
    if (!content.isNull())
        WriteSettings(content);
    UnitKg = 0; // the reading itself is always in kilograms
    UnitLbs = 1;
    PersonWeight = BagWeight = -1;
    LoadWeightSettings();
    QTEST(PersonWeight, "person");
    QTEST(BagWeight, "bag");
}

void TestSettings::readsNeverCreateTheFile()
{
    LoadWeightSettings();
    QCOMPARE(ReadAircraftCfgPath(), QString());
    QVERIFY(!QFileInfo::exists(SettingsFilePath()));
    WriteSettings("[Settings]\r\nperson=90\r\nbag=20\r\n");
    QCOMPARE(ReadAircraftCfgPath(), QString()); // no [Directory]
}

void TestSettings::writesKeepEachOthersSections_data()
{
    QTest::addColumn<bool>("weightsFirst");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("weights, then path")
        << true
        << QByteArray(
               "[Settings]\r\nperson=95\r\nbag=25\r\n[Directory]\r\nfile=/sim/AirCraft.cfg\r\n");
    QTest::newRow("path, then weights")
        << false
        << QByteArray(
               "[Directory]\r\nfile=/sim/AirCraft.cfg\r\n[Settings]\r\nperson=95\r\nbag=25\r\n");
}

void TestSettings::writesKeepEachOthersSections()
{
    QFETCH(bool, weightsFirst);
    AircraftCfgPath = QStringLiteral("/sim/AirCraft.cfg");
    if (weightsFirst) {
        SaveWeightSettings(QStringLiteral("95"), QStringLiteral("25"));
        StoreAircraftCfgPath();
    } else {
        StoreAircraftCfgPath();
        SaveWeightSettings(QStringLiteral("95"), QStringLiteral("25"));
    }
    QTEST(ReadFile(SettingsFilePath()), "expected");
    LoadWeightSettings();
    QCOMPARE(PersonWeight, 95);
    QCOMPARE(BagWeight, 25);
    QCOMPARE(ReadAircraftCfgPath(), QStringLiteral("/sim/AirCraft.cfg"));
}

void TestSettings::missingSettingsFolderIsAnError()
{
    // The config folder vanishes under the program: the file cannot be created.
    const QString gone = ConfigDir() + QStringLiteral("/gone");
    SetConfigFolder(NativePath(gone + QStringLiteral("/sub")));
    QDir(gone).removeRecursively();
    QFile::remove(gone);
    QVERIFY(QFile(gone).open(QIODevice::WriteOnly)); // a file where the folder should be
    try {
        SaveWeightSettings(QStringLiteral("90"), QStringLiteral("20"));
        QFAIL("no error");
    } catch (const AppError& e) {
        QCOMPARE(e.Message(), QStringLiteral("Invalid filename"));
    }
}

// The settings file's name is fixed, so it takes the faults that keep the file's path.
// Elsewhere: the read-only file and the folder without write permission (tst_windows),
// the name taken by a folder (tst_aircraftcfg), a missing folder (above).
void TestSettings::faults_data()
{
    QList<FileFault> faults;
    for (const FileFault& fault : StandardFileFaults() + MoreFileFaults())
        if (fault.keepsPath && fault.name != u"read-only file")
            faults << fault;
    AddFaultRows(faults);
}

void TestSettings::faults()
{
    QFETCH(FileFault, fault);
    const QString path = SettingsFilePath();
    // Only the path stored: the weights add more than a full disk leaves room for.
    const QByteArray old = "[Directory]\r\nfile=/sim/Corvale/AirCraft.cfg\r\n";
    WriteSettings(old);
    const QMap<QString, QByteArray> before = FolderSnapshot(ConfigDir());
    Form1->Settings1->trigger();
    Form3->ScrollPerson->setValue(100);
    QString target;
    const bool ran = RunUnderFault(fault, path, [&](const QString& arranged) {
        target = arranged;
        QTest::mouseClick(Form3->BtnSaveSettings, Qt::LeftButton);
    });
    if (!ran)
        return;
    QCOMPARE(target, path);
    ExpectBoxes({ErrorBox("Unable to write to " + QDir::toNativeSeparators(path) +
                          '.')}); // no confirmation
    QMap<QString, QByteArray> after = FolderSnapshot(ConfigDir());
    // Where a folder cannot be locked, the save's lock is an empty file beside the settings,
    // which stays.
    if (!FoldersCanBeLocked())
        QVERIFY(after.take('.' + QFileInfo(path).fileName() + ".lock").endsWith(": "));
    QCOMPARE(after, before);

    // Once the fault is gone, the same window saves and the load sheet reads the weights.
    QTest::mouseClick(Form3->BtnSaveSettings, Qt::LeftButton);
    ExpectBoxes({InfoBox(QStringLiteral("Настройки сохранены"))});
    QCOMPARE(ReadFile(path), old + "[Settings]\r\nperson=100\r\nbag=20\r\n");
    LoadWeightSettings();
    QCOMPARE(PersonWeight, 100);
}

void TestSettings::handEditedSettingsFile_data()
{
    AddHandEditedRows();
}

// A file saved "with BOM" keeps its weights and its one [Settings]; a file that cannot
// be taken as text reads as unreadable: the defaults, one error on saving, never rewritten.
void TestSettings::handEditedSettingsFile()
{
    QFETCH(HandEditedFile, kind);
    const QString path = SettingsFilePath();
    const QByteArray old =
        kind.make("[Settings]\r\nperson=95\r\nbag=25\r\n", IniFile::kDefaultSizeLimit);
    WriteSettings(old);
    LoadWeightSettings();
    QCOMPARE(PersonWeight, kind.kept ? 95 : 80);
    QCOMPARE(BagWeight, kind.kept ? 25 : 20);

    Form1->Settings1->trigger();
    Form3->ScrollPerson->setValue(100);
    QTest::mouseClick(Form3->BtnSaveSettings, Qt::LeftButton);
    if (kind.kept) {
        ExpectBoxes({InfoBox(QStringLiteral("Настройки сохранены"))});
        QCOMPARE(ReadFile(path), kind.make("[Settings]\r\nperson=100\r\nbag=25\r\n", 0));
    } else {
        ExpectBoxes({ErrorBox("Unable to write to " + QDir::toNativeSeparators(path) + '.')});
        QVERIFY(ReadFile(path) == old);
    }
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
