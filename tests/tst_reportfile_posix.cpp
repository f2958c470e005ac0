// SPDX-License-Identifier: GPL-3.0-or-later
// The report's date and time without stand-ins, where POSIX gives them: strftime under the
// time zone and LC_TIME locale of the environment.
#include "ReportFileFixture.h"
#include "harness/FileFaults.h"
#include "model/ReportFile.h"
#include "platform/Clock.h"

#include <QTest>

#include <ctime>

class TestReportFilePosix : public ReportFileFixture {
    Q_OBJECT
private slots:
    void userDateAndTimeFormats();
};

// Without stand-ins the texts come from strftime's "%x" and "%X" in the user's LC_TIME.
void TestReportFilePosix::userDateAndTimeFormats()
{
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C.UTF-8");
    ::tzset();
    QCOMPARE(FormatShortDate(kReportMoment), QStringLiteral("03/05/24"));
    QCOMPARE(FormatLongTime(kReportMoment), QStringLiteral("14:07:09"));

    SetClockTextsForTests(QString(), QString());
    AppendReport(ReportLanguage::English, ReportUnit::Kilograms, Sheet(true, false));
    QVERIFY(ReadBytes(QStringLiteral("report.txt"))
                .startsWith("\r\n\r\nReport creation date - 03/05/24\r\n"
                            "Report creation time - 14:07:09\r\n"));
}

QTEST_GUILESS_MAIN(TestReportFilePosix)
#include "tst_reportfile_posix.moc"
