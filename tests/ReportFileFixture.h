// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ReportFile.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

// What the tests of the report share, on both systems (tst_reportfile and
// tst_reportfile_posix for the format, tst_report and tst_report_posix for the button): the
// test's clock and one load sheet.

Q_DECLARE_METATYPE(ReportLanguage)
Q_DECLARE_METATYPE(ReportUnit)

// 2024-03-05 14:07:09 UTC.
constexpr std::time_t kReportMoment = 1709647629;

// Fixes "now" at kReportMoment and the date and time texts at "05.03.2024" and
// "14:07:09"; ReleaseReportClock gives the clock and the user's formats back.
void FixReportClock();
void ReleaseReportClock();

// A distinct text for every reported value.
ReportSheet Sheet(bool threeClass, bool overweight);

// The message of the error an append raises under each fault of the shared table
// (harness/FileFaults.h), by the fault's name; empty: appended.
QMap<QString, QString> AppendErrors();

// A fresh working folder, the current one, and the test's clock for every test function.
class ReportFileFixture : public QObject {
    Q_OBJECT
protected slots:
    void init();
    void cleanup();

protected:
    QString WorkDir() const { return work_->path(); }

private:
    std::unique_ptr<QTemporaryDir> work_;
};
