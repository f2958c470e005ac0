// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFileFixture.h"

#include "platform/Clock.h"

#include <QDir>
#include <QTest>

void FixReportClock()
{
    SetClockForTests([] { return kReportMoment; });
    SetClockTextsForTests(QStringLiteral("05.03.2024"), QStringLiteral("14:07:09"));
}

void ReleaseReportClock()
{
    SetClockForTests(nullptr);
    SetClockTextsForTests(QString(), QString());
}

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

void ReportFileFixture::init()
{
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
    QDir::setCurrent(work_->path());
    FixReportClock();
}

void ReportFileFixture::cleanup()
{
    ReleaseReportClock();
    QDir::setCurrent(QDir::tempPath());
    work_.reset();
}
