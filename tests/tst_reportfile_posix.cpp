// SPDX-License-Identifier: GPL-3.0-or-later
// The report's date and time without stand-ins, where POSIX gives them: strftime under the
// time zone and LC_TIME locale of the environment.
#include "harness/FileFaults.h"
#include "model/ReportFile.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <memory>

// Appends one English report to a new file in a temporary folder and checks that its first two
// lines carry the date and time as the platform formats them. Qt Test runs init before the test
// and cleanup after it. Both set process-wide state, the clock, its texts and the current
// directory, which the test relies on because it names report.txt without a folder.
class TestReportFilePosix : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void userDateAndTimeFormats();

private:
    std::unique_ptr<QTemporaryDir> work_;
};

namespace {
// 2024-03-05 14:07:09 UTC.
constexpr std::time_t kMoment = 1709647629;

ReportSheet Sheet(bool threeClass, bool overweight)
{
    return {
        .threeClass = threeClass,
        .overweight = overweight,
        .passengers = QStringLiteral("144"),
        .passengerWeight = QStringLiteral("11520"),
        .baggage = QStringLiteral("2880"),
        .cargo = QStringLiteral("20000"),
        .fuel = QStringLiteral("50000"),
        .payload = QStringLiteral("34400"),
        .tow = QStringLiteral("166400"),
        .zfw = QStringLiteral("116400"),
    };
}
} // namespace

void TestReportFilePosix::init()
{
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
    QDir::setCurrent(work_->path());
    SetClockForTests([] { return kMoment; });
    SetClockTextsForTests(QStringLiteral("05.03.2024"), QStringLiteral("14:07:09"));
}

void TestReportFilePosix::cleanup()
{
    SetClockForTests(nullptr);
    SetClockTextsForTests(QString(), QString());
    // Leave the folder before the next line deletes it, or the process would keep a current
    // directory that no longer exists.
    QDir::setCurrent(QDir::tempPath());
    work_.reset();
}

// Without stand-ins the texts come from strftime's "%x" and "%X" in the user's LC_TIME.
void TestReportFilePosix::userDateAndTimeFormats()
{
    qputenv("TZ", "UTC");
    // LC_ALL outranks LC_TIME and LANG, so 5 March 2024 reads 03/05/24, month first.
    qputenv("LC_ALL", "C.UTF-8");
    ::tzset();
    QCOMPARE(FormatShortDate(kMoment), QStringLiteral("03/05/24"));
    QCOMPARE(FormatLongTime(kMoment), QStringLiteral("14:07:09"));

    // Null texts end the ones init set; the clock itself still stands at kMoment, so the report's
    // date and time can be foretold.
    SetClockTextsForTests(QString(), QString());
    AppendReport(ReportLanguage::English, ReportUnit::Kilograms, Sheet(true, false));
    QVERIFY(ReadBytes(QStringLiteral("report.txt"))
                .startsWith("\r\n\r\nReport creation date - 03/05/24\r\n"
                            "Report creation time - 14:07:09\r\n"));
}

QTEST_GUILESS_MAIN(TestReportFilePosix)
#include "tst_reportfile_posix.moc"
