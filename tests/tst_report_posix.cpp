// SPDX-License-Identifier: GPL-3.0-or-later
// The report button where only POSIX can arrange it: a symbolic link in the report's place
// whose target is missing. The faults of the shared table are tst_report's, on both systems.
#include "ReportFixture.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestReportPosix : public ReportFixture {
    Q_OBJECT
private slots:
    void appendsThroughASymbolicLink();
};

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
