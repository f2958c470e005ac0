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

QMap<QString, QString> AppendErrors()
{
    return {
        {QStringLiteral("read-only file"), QStringLiteral("File access denied")},
        {QStringLiteral("read-only file in a folder without write permission"),
         QStringLiteral("File access denied")},
        {QStringLiteral("read-only file of another owner"), QStringLiteral("File access denied")},
        {QStringLiteral("new file in a folder without write permission"),
         QStringLiteral("File access denied")},
        {QStringLiteral("missing folder"), QStringLiteral("Invalid filename")},
        {QStringLiteral("full disk"), QStringLiteral("Disk full")},
        // A new file that does not fit is removed again.
        {QStringLiteral("full disk, new file"), QStringLiteral("Disk full")},
        {QStringLiteral("name taken by a folder"), QStringLiteral("File access denied")},
        // Appending needs no read permission.
        {QStringLiteral("unreadable file"), QString()},
        {QStringLiteral("symbolic link to a read-only file"), QStringLiteral("File access denied")},
        {QStringLiteral("symbolic link loop"), QStringLiteral("I/O error 40")},
        {QStringLiteral("failing sync"), QStringLiteral("Disk full")},
        // An append renames nothing into the folder.
        {QStringLiteral("failing folder flush"), QString()},
        {QStringLiteral("new file in a read-only folder"), QStringLiteral("File access denied")},
        // Another program holds the file: it may let others write it, or not.
        {QStringLiteral("held open without share-delete"), QStringLiteral("File access denied")},
        {QStringLiteral("held open by an editor"), QString()},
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
