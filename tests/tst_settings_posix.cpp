// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file where only POSIX can arrange it: folder names whose bytes are not
// UTF-8, the executable's path read from a symbolic link, and another copy of the program
// holding the lock of the settings' folder (flock).
#include "harness/AppFixture.h"
#include "harness/FileFaults_posix.h"
#include "model/Globals.h"
#include "model/SettingsFile.h"
#include "pictures/PictureLibrary.h"
#include "platform/Paths.h"
#include "ui/Unit3.h"
#include "ui/form1/Unit1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSettingsPosix : public AppFixture {
    Q_OBJECT
private slots:
    void nonUtf8InstallFolder();
    void nonUtf8ConfigFolder();
    void lockHeldByAnotherCopy();
};

// Installed under a folder whose name is not UTF-8, the program still finds the picture
// library beside it.
void TestSettingsPosix::nonUtf8InstallFolder()
{
    const QByteArray folder = NativePath(WorkDir()) + "/kestavo-\xFF\xFE";
    QVERIFY(NativePath(WorkDir() + u'/' + NonUtf8Name()) != folder); // lost in a QString
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    const QString library = QCoreApplication::applicationDirPath() + QStringLiteral("/Kestavo.dll");
    QFile source(library);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QByteArray copyName = folder + "/Kestavo.dll";
    FILE* out = ::fopen(copyName.constData(), "wb");
    QVERIFY(out);
    QCOMPARE(::fwrite(bytes.constData(), 1, size_t(bytes.size()), out), size_t(bytes.size()));
    QCOMPARE(::fclose(out), 0);
    // The process's own link stands in for /proc/self/exe.
    const QByteArray link = NativePath(WorkDir()) + "/exe";
    QCOMPARE(::symlink((folder + "/Kestavo").constData(), link.constData()), 0);
    const auto restore = qScopeGuard([] { InitExecutablePath(); });

    InitExecutablePath(link);
    QCOMPARE(NativeExecutablePath(), folder + "/Kestavo");
    QVERIFY(PictureLibrary::Load(QStringLiteral("Kestavo.dll")).IsLoaded());
    QCOMPARE(QFileInfo(SettingsFilePath()).fileName(), QStringLiteral("Kestavo.ini"));
}

// A config folder whose name is not UTF-8 is used as its bytes are: the settings go
// there, not into a look-alike folder with U+FFFD in its name.
void TestSettingsPosix::nonUtf8ConfigFolder()
{
    const QByteArray folder = NativePath(WorkDir()) + "/config-\xFF\xFE";
    qputenv("XDG_CONFIG_HOME", folder);
    Form1->Settings1->trigger();
    Form3->ScrollPerson->setValue(100);
    QTest::mouseClick(Form3->BtnSaveSettings, Qt::LeftButton);
    ExpectBoxes({InfoBox(QStringLiteral("Настройки сохранены"))});

    QList<QByteArray> made;
    DIR* dir = ::opendir(NativePath(WorkDir()).constData());
    QVERIFY(dir);
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            made << entry->d_name;
    ::closedir(dir);
    QCOMPARE(made, QList<QByteArray>{"config-\xFF\xFE"});
    struct stat st {};
    QCOMPARE(
        ::stat(
            (folder + "/" + QFileInfo(ExecutablePath()).fileName().toUtf8() + ".ini").constData(),
            &st),
        0);
    LoadWeightSettings();
    QCOMPARE(PersonWeight, 100);
}

// Another running copy of the program holds the settings far longer than a save takes:
// the save gives up after a few seconds with the write error and changes nothing.
void TestSettingsPosix::lockHeldByAnotherCopy()
{
    const QByteArray old = "[Directory]\r\nfile=/sim/Corvale/AirCraft.cfg\r\n";
    WriteSettings(old);
    const int folder = ::open(NativePath(ConfigDir()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folder >= 0);
    QCOMPARE(::flock(folder, LOCK_EX), 0);
    Form1->Settings1->trigger();
    Form3->ScrollPerson->setValue(100);
    QElapsedTimer waited;
    waited.start();
    QTest::mouseClick(Form3->BtnSaveSettings, Qt::LeftButton);
    QVERIFY(waited.elapsed() < 10000);
    ExpectBoxes({ErrorBox("Unable to write to " + SettingsFilePath() + '.')});
    QCOMPARE(ReadFile(SettingsFilePath()), old);

    ::close(folder);
    QTest::mouseClick(Form3->BtnSaveSettings, Qt::LeftButton);
    ExpectBoxes({InfoBox(QStringLiteral("Настройки сохранены"))});
    QCOMPARE(ReadFile(SettingsFilePath()), old + "[Settings]\r\nperson=100\r\nbag=20\r\n");
}

QTEST_MAIN(TestSettingsPosix)
#include "tst_settings_posix.moc"
