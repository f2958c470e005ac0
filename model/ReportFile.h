// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The load report: plain text appended to "report.txt" in the current directory, one
// report at a time, in Windows-1251 with CR LF line ends. The main window's
// BtnReportClick gathers a ReportSheet from its fields and confirms each report.

enum class ReportLanguage { Russian, English };
enum class ReportUnit { Kilograms, Pounds };

// What a report states: the cabin layout, whether the TOW is above the MTOW, and the
// load sheet's value texts, each written exactly as it stands.
struct ReportSheet {
    bool threeClass = true;
    bool overweight = false;
    QString passengers;      // passengers aboard
    QString passengerWeight; // their weight
    QString baggage;         // their baggage
    QString cargo;
    QString fuel;
    QString payload;
    QString tow;
    QString zfw;
};

// Appends one report with the labels of `language` and `unit` to "report.txt", creating
// the file when missing; what the file held stays as it was. A report begins with two
// line breaks and its last line has none, so reports in a row stand one empty line
// apart. The date and the time are each read when their line is written.
//
// Whole or not at all: when the file cannot be opened, written, flushed or closed, it is
// cut back to its old length and the file error is raised.
void AppendReport(ReportLanguage language, ReportUnit unit, const ReportSheet& sheet);

// The confirmation of a report in its language, for once AppendReport has returned.
QString ReportSavedText(ReportLanguage language);
