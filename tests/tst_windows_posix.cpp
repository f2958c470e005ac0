// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings window's failed save where only POSIX can arrange it: permission bits of
// the settings file or its folder that bind root once its capabilities are dropped.
#include "harness/AppFixture.h"
#include "harness/FileFaults_posix.h"
#include "model/SettingsFile.h"
#include "model/WeightUnits.h"
#include "platform/Paths.h"
#include "ui/Unit3.h"
#include "ui/form1/Unit1.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

class TestWindowsPosix : public AppFixture {
    Q_OBJECT
private slots:
    void settingsFailedSaveShowsOnlyTheError_data();
    void settingsFailedSaveShowsOnlyTheError();
};

namespace {
QByteArray SettingsContent(int person, int bag)
{
    return QStringLiteral("[Settings]\r\nperson=%1\r\nbag=%2\r\n").arg(person).arg(bag).toLatin1();
}

// The four fields of the Settings window, passenger row first.
QStringList SettingsFields()
{
    return {Form3->edt_person->Text(), Form3->edt_person_lbs->Text(), Form3->edt_bag->Text(),
            Form3->edt_bag_lbs->Text()};
}
} // namespace

void TestWindowsPosix::settingsFailedSaveShowsOnlyTheError_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("message"); // %1: the settings file
    QTest::newRow("settings folder without write permission") << false << "File access denied.";
    QTest::newRow("read-only settings file") << true << "Unable to write to %1.";
}

void TestWindowsPosix::settingsFailedSaveShowsOnlyTheError()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, message);
    const QString path = SettingsFilePath();
    const QByteArray old = SettingsContent(95, 25);
    if (fileExists)
        WriteSettings(old);
    Form1->Settings1->trigger();
    Form3->ScrollPerson->setValue(100);

    const QString locked = fileExists ? path : ConfigDir();
    struct stat st {};
    QCOMPARE(::stat(NativePath(locked).constData(), &st), 0);
    QCOMPARE(::chmod(NativePath(locked).constData(), st.st_mode & ~0222), 0);
    bool enforced = false;
    {
        const DacOverrideDropped asUser;
        enforced = PermissionsEnforced();
        if (enforced)
            QTest::mouseClick(Form3->BtnSaveSettings, Qt::LeftButton);
    }
    ::chmod(NativePath(locked).constData(), st.st_mode);
    if (!enforced)
        QSKIP("permission bits do not bind here, even with the capabilities dropped");

    ExpectBoxes({ErrorBox(message.replace(QStringLiteral("%1"), path))}); // no confirmation
    QCOMPARE(ReadFile(path), fileExists ? old : QByteArray());
    QCOMPARE(QFile::exists(path), fileExists);
    QVERIFY(Form3->isVisible());
    const int bag = fileExists ? 25 : 20;
    QCOMPARE(SettingsFields(),
             QStringList({"100", "220", QString::number(bag), QString::number(KgToLbs(bag))}));

    // Once the fault is gone, the same window saves.
    QTest::mouseClick(Form3->BtnSaveSettings, Qt::LeftButton);
    ExpectBoxes({InfoBox(QStringLiteral("Настройки сохранены"))});
    QCOMPARE(ReadFile(path), SettingsContent(100, bag));
}

QTEST_MAIN(TestWindowsPosix)
#include "tst_windows_posix.moc"
