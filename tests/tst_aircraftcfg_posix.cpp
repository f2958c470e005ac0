// SPDX-License-Identifier: GPL-3.0-or-later
// The AirCraft.cfg update where only POSIX can arrange it: symbolic links, a folder whose
// permission bits refuse the copy of the original, a full disk by the file size limit, and
// the exchange of two names (renameat2) with a folder flush that fails after it.
#include "AircraftCfgFixture.h"
#include "harness/FileFaults.h"
#include "harness/FileFaults_posix.h"
#include "harness/SystemFiles.h"
#include "model/Globals.h"
#include "model/SettingsFile.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

class TestAircraftCfgPosix : public AircraftCfgFixture {
    Q_OBJECT
private slots:
    void symbolicLinkStaysALink();
    void failedCopyChangesNothing_data();
    void failedCopyChangesNothing();
    void failedSaveKeepsTheReadOnlyState();
    void folderFlushFailsAfterTheRename_data();
    void folderFlushFailsAfterTheRename();
    void lastWriteTimeInFullPrecision_data();
    void lastWriteTimeInFullPrecision();
};

void TestAircraftCfgPosix::lastWriteTimeInFullPrecision_data()
{
    QTest::addColumn<qint64>("seconds"); // since 1970
    QTest::addColumn<long>("nanoseconds");
    QTest::addColumn<qint64>("fileTime");
    QTest::newRow("the Unix epoch") << qint64(0) << 0L << qint64(116444736000000000);
    QTest::newRow("nanoseconds cut to ticks")
        << qint64(1700000000) << 123456789L << qint64(133444736001234567);
    QTest::newRow("before 1970") << qint64(-1) << 500000000L << qint64(116444735995000000);
}

// A layout.json entry holds the file's last write time to the 100 ns tick, as Windows keeps
// it: nothing of the time may be rounded away.
void TestAircraftCfgPosix::lastWriteTimeInFullPrecision()
{
    QFETCH(qint64, seconds);
    QFETCH(long, nanoseconds);
    WriteFile(cfg_, "x");
    const struct timespec times[2] = {{time_t(seconds), nanoseconds},
                                      {time_t(seconds), nanoseconds}};
    QCOMPARE(::utimensat(AT_FDCWD, NativePath(cfg_).constData(), times, 0), 0);
    qint64 fileTime = 0;
    QVERIFY(LastWriteFileTime(NativePath(cfg_), fileTime));
    QTEST(fileTime, "fileTime");
    QVERIFY(!LastWriteFileTime(NativePath(cfg_ + QStringLiteral(".missing")), fileTime));
}

void TestAircraftCfgPosix::symbolicLinkStaysALink()
{
    const QString real = LinkToStoredFile();
    WriteFile(real, Fixture());
    Form1->Radio_lbs->SetChecked(true);
    Choose(cfg_);
    for (const char* zfw : {"255733", "255800"}) {
        SaveZfw(zfw, real);
        QCOMPARE(QFile::symLinkTarget(cfg_), real);
    }
    QCOMPARE(ReadAircraftCfgPath(), cfg_);
}

void TestAircraftCfgPosix::failedCopyChangesNothing_data()
{
    QTest::addColumn<bool>("folderReadOnly"); // else the copy's name is taken by a folder
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("message"); // %1: the copy's path
    QTest::newRow("folder without write permission")
        << true << true
        << "Копия исходного файла %1 не создана: File access denied. AirCraft.cfg не изменён.";
    QTest::newRow("name taken by a folder, English")
        << false << false
        << "The copy of the original file, %1, could not be made: File access denied. "
           "AirCraft.cfg was not changed.";
}

// Without the copy nothing is written: the file keeps its bytes and mode.
void TestAircraftCfgPosix::failedCopyChangesNothing()
{
    QFETCH(bool, folderReadOnly);
    QFETCH(bool, russian);
    QFETCH(QString, message);
    LangRussian = russian;
    LangEnglish = !russian;
    const QString folder = WorkDir() + QStringLiteral("/sim/Corvale");
    const QString original = cfg_ + QStringLiteral(".kestavo-original");
    WriteFile(cfg_, Fixture());
    SetMode(cfg_, 0644);
    WriteSettings(SettingsWithPath(cfg_));
    Form1->edt_zfw->SetText(QStringLiteral("255733"));
    if (!folderReadOnly)
        QVERIFY(QDir().mkdir(original));
    const QMap<QString, QByteArray> before = FolderSnapshot(folder);
    if (folderReadOnly) {
        SetMode(folder, 0555);
        const DacOverrideDropped dropped;
        if (!PermissionsEnforced()) {
            SetMode(folder, 0755);
            QSKIP("permission bits cannot be made to bind here");
        }
        Save();
        SetMode(folder, 0755); // the owner may change the mode without the override
    } else {
        Save();
    }
    ExpectBoxes({ErrorBox(message.arg(original))});
    QCOMPARE(FolderSnapshot(folder), before);

    // Once the copy can be made, the update goes ahead.
    if (!folderReadOnly)
        QVERIFY(QDir().rmdir(original));
    Save();
    ExpectBoxes({InfoBox(russian ? kRussianSaved : kEnglishSaved)});
    QCOMPARE(ReadFile(original), Fixture());
}

// The decision on a failed write: the file keeps the permission bits it had, so a save
// that did not happen leaves no trace, not even a writable file.
void TestAircraftCfgPosix::failedSaveKeepsTheReadOnlyState()
{
    const QByteArray old = Replaced(Fixture(), kOldLine, "empty_weight = 7");
    WriteFile(cfg_, old);
    SetMode(cfg_, 0444);
    WriteSettings(SettingsWithPath(cfg_));
    Form1->edt_zfw->SetText(QStringLiteral("255733"));
    {
        const DiskFull full(old.size() + 8);
        Save();
    }
    ExpectBoxes({ErrorBox("Unable to write to " + cfg_ + '.')});
    QCOMPARE(ReadFile(cfg_), old);
    QCOMPARE(ModeOf(cfg_), mode_t(0444));

    Save();
    ExpectBoxes({InfoBox(kRussianSaved)});
    QCOMPARE(ReadFile(cfg_), Replaced(old, "empty_weight = 7", "empty_weight = 255733.000000"));
}

void TestAircraftCfgPosix::folderFlushFailsAfterTheRename_data()
{
    QTest::addColumn<int>("exchange"); // the renameat2 exchange: 0 works, 1 none, 2 only once
    QTest::addColumn<bool>("updated");
    QTest::newRow("old file swapped back") << 0 << false;
    QTest::newRow("no exchange: plain rename") << 1 << true;
    QTest::newRow("old file cannot be swapped back") << 2 << true;
}

// The folder's flush fails once the new file has taken the old one's place. What the user
// is told matches the disk: the old file back, with its mode, and the write error; or the
// new content in place, read-only as after every save, and the error says the flush
// failed. Either way no temporary file, and no copy of the old bytes, stays behind.
void TestAircraftCfgPosix::folderFlushFailsAfterTheRename()
{
    QFETCH(int, exchange);
    QFETCH(bool, updated);
    const QString folder = WorkDir() + QStringLiteral("/sim/Corvale");
    WriteFile(cfg_, Fixture());
    WriteSettings(SettingsWithPath(cfg_));
    Form1->edt_zfw->SetText(QStringLiteral("255733"));
    Save(); // keeps the original: its own flush is not the subject here
    ExpectBoxes({InfoBox(kRussianSaved)});
    SetMode(cfg_, 0644); // made writable by hand since
    const QByteArray old = ReadFile(cfg_);

    static int exchanges = 0;
    exchanges = 0;
    static int kind = 0;
    kind = exchange;
    SetExchangeCall([](const QByteArray& from, const QByteArray& to) {
        if (kind == 1 || (kind == 2 && exchanges++ > 0))
            return kind == 1 ? EINVAL : EIO;
        return ExchangeNames(from, to);
    });
    SetSyncCall(FailingFolderSync);
    const auto restore = qScopeGuard([] {
        SetExchangeCall(nullptr);
        SetSyncCall(nullptr);
    });
    Form1->edt_zfw->SetText(QStringLiteral("255800"));
    Save();

    const QByteArray now = Replaced(Fixture(), kOldLine, "empty_weight = 255800.000000");
    if (updated) {
        ExpectBoxes({ErrorBox(QStringLiteral("The new content of %1 is in place, but it could "
                                             "not be flushed to the disk (I/O error 5): a power "
                                             "loss may still undo it.")
                                  .arg(cfg_))});
        QCOMPARE(ReadFile(cfg_), now);
        QCOMPARE(ModeOf(cfg_), mode_t(0444));
    } else {
        ExpectBoxes({ErrorBox(QStringLiteral("Unable to write to %1.").arg(cfg_))});
        QCOMPARE(ReadFile(cfg_), old);
        QCOMPARE(ModeOf(cfg_), mode_t(0644));
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({QStringLiteral("AirCraft.cfg"),
                          QStringLiteral("AirCraft.cfg.kestavo-original")}));
}

QTEST_MAIN(TestAircraftCfgPosix)
#include "tst_aircraftcfg_posix.moc"
