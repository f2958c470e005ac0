// SPDX-License-Identifier: GPL-3.0-or-later
// The report button where only POSIX can arrange the fault: a read-only report file that
// binds root once its capabilities are dropped, a full disk by the file size limit, and a
// symbolic link in the report's place.
#include "harness/AppFixture.h"
#include "harness/FileFaults.h"
#include "harness/FileFaultsPosix.h"
#include "model/Globals.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

class TestReportPosix : public AppFixture {
    Q_OBJECT
private slots:
    void refusedReports_data();
    void refusedReports();
    void appendsThroughASymbolicLink();
};

namespace {
const QString kRussianSaved = QStringLiteral("Отчет сохранен под именем report.txt ");

// Distinct texts in every reported field, and another in the one that is not reported.
void FillSheet()
{
    TForm1& f = *Form1;
    f.edt_pax->SetText(QStringLiteral("207"));
    f.edt_pax_weight->SetText(QStringLiteral("16560"));
    f.edt_pax_cargo->SetText(QStringLiteral("4140"));
    f.edt_cargo_ves->SetText(QStringLiteral("15000"));
    f.edt_fuel_ves->SetText(QStringLiteral("60000"));
    f.edt_weight->SetText(QStringLiteral("35700"));
    f.edt_mtow->SetText(QStringLiteral("177700"));
    f.edt_zfw->SetText(QStringLiteral("117700"));
    f.edt->SetText(QStringLiteral("185300"));
}

// The program's flags a report reads.
struct Flags {
    bool russian, english, kg, threeClass, overweight;
};

void SetFlags(const Flags& flags)
{
    LangRussian = flags.russian;
    LangEnglish = flags.english;
    UnitKg = flags.kg;
    UnitLbs = !flags.kg;
    LayoutThreeClass = flags.threeClass;
    LayoutTwoClass = !flags.threeClass;
    Overweight = flags.overweight;
}
} // namespace

void TestReportPosix::refusedReports_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only report file") << "read-only"
                                           << "File access denied.";
    QTest::newRow("full disk") << "full disk"
                               << "Disk full.";
    QTest::newRow("report.txt is a folder") << "folder"
                                            << "File access denied.";
}

// Nothing is added, the error is shown, and no confirmation.
void TestReportPosix::refusedReports()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const QByteArray old = "earlier report\r\n";
    if (fault == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(QStringLiteral("report.txt")));
    else
        WriteFile(QStringLiteral("report.txt"), old);
    if (fault == QLatin1String("read-only"))
        QVERIFY(::chmod("report.txt", 0444) == 0);
    const QMap<QString, QByteArray> before = FolderSnapshot(WorkDir());
    FillSheet();
    for (const bool russian : {true, false}) {
        SetFlags({.russian = russian,
                  .english = !russian,
                  .kg = true,
                  .threeClass = true,
                  .overweight = false});
        if (fault == QLatin1String("read-only")) {
            const DacOverrideDropped asUser;
            if (!PermissionsEnforced())
                QSKIP("permission bits cannot be made to bind here");
            Form1->BtnReport->click();
        } else if (fault == QLatin1String("full disk")) {
            const DiskFull full(old.size() + 8);
            Form1->BtnReport->click();
        } else {
            Form1->BtnReport->click();
        }
        ExpectBoxes({ErrorBox(message)});
        QCOMPARE(FolderSnapshot(WorkDir()), before);
    }
}

// A link stays a link; one whose target is missing gets its target created.
void TestReportPosix::appendsThroughASymbolicLink()
{
    QVERIFY(QFile::link(QStringLiteral("kept/report.txt"), QStringLiteral("report.txt")));
    QVERIFY(QDir().mkdir(QStringLiteral("kept")));
    FillSheet();
    for (int i = 0; i < 2; ++i) {
        Form1->BtnReport->click();
        ExpectBoxes({InfoBox(kRussianSaved)});
    }
    QVERIFY(QFileInfo(QStringLiteral("report.txt")).isSymLink());
    const QByteArray file = ReadFile(QStringLiteral("kept/report.txt"));
    QCOMPARE(file.count("\r\n\r\n\xc4\xe0\xf2\xe0"), 2);
}

QTEST_MAIN(TestReportPosix)
#include "tst_report_posix.moc"
