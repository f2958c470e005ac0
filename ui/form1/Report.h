// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The load report, appended to "report.txt" in the current directory in the current
// weight unit, in Windows-1251 with CR LF line ends, and then confirmed in its language.
// BtnReportClick (TForm1's) picks the language.
void WriteReportRu();
void WriteReportEn();
