#pragma once

#include <QByteArray>
#include <QString>

// The load report, appended to "report.txt" in the current directory in the current
// weight unit, in Windows-1251 with CR LF line ends, and then confirmed in its language.
// BtnReportClick (TForm1's) picks the language.
void WriteReportRu();
void WriteReportEn();

// Appends `bytes` to the file at `path`, creating it when missing: whole or not at all.
// When the open, a write or the close fails, the file is cut back to its old length (a
// file created here is removed again) and the file error of the failing call is raised.
void AppendWhole(const QString& path, const QByteArray& bytes);
