// SPDX-License-Identifier: GPL-3.0-or-later
#include "AircraftCfgFixture.h"

#include "controls/Guard.h"
#include "harness/SystemFiles.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QFile>
#include <QTest>

const QString kRussianSaved = QStringLiteral("Конфигурационный файл Aircraft.cfg модифицирован ");
const QString kEnglishSaved = QStringLiteral("Aircraft.cfg is saved");
const QByteArray kOldLine = "empty_weight = 180779.000000";

QByteArray Fixture()
{
    const QByteArray bytes =
        AppFixture::ReadFile(QStringLiteral(KESTAVO_TEST_DATA "/AirCraft.cfg"));
    if (bytes.count(kOldLine) != 1)
        qFatal("the AirCraft.cfg fixture is not as the tests expect");
    return bytes;
}

QByteArray Replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    if (bytes.count(from) != 1)
        qFatal("'%s' is not in the text once", from.constData());
    return bytes.replace(from, to);
}

void SetMode(const QString& path, unsigned mode)
{
    QVERIFY(SetModeOf(path, mode));
}

void Save()
{
    RunGuarded([] { Form1->BitBtn1Click(Form1->BitBtn1); });
}

QByteArray SettingsWithPath(const QString& path)
{
    return "[Directory]\r\nfile=" + path.toUtf8() + "\r\n";
}

void AircraftCfgFixture::init()
{
    AppFixture::init();
    QVERIFY(QDir().mkpath(WorkDir() + QStringLiteral("/sim/Corvale")));
    cfg_ = WorkDir() + QStringLiteral("/sim/Corvale/AirCraft.cfg");
}

void AircraftCfgFixture::Choose(const QString& path)
{
    dialogs.fileAnswers << path;
    Form1->Btn_open->click();
}

QString AircraftCfgFixture::LinkToStoredFile()
{
    const QString real = WorkDir() + QStringLiteral("/store/Corvale.cfg");
    if (!QDir().mkpath(WorkDir() + QStringLiteral("/store")) ||
        !QFile::link(QStringLiteral("../../store/Corvale.cfg"), cfg_))
        qFatal("cannot link %s", qPrintable(cfg_));
    return real;
}

void AircraftCfgFixture::SaveZfw(const char* zfw, const QString& real, unsigned readOnly)
{
    Form1->edt_zfw->SetText(QString::fromLatin1(zfw));
    Form1->BitBtn1->click();
    ExpectBoxes({InfoBox(kRussianSaved)});
    QCOMPARE(ReadFile(real),
             Replaced(Fixture(), kOldLine, QByteArray("empty_weight = ") + zfw + ".000000"));
    QCOMPARE(ModeOf(real), readOnly);
}
