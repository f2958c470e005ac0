// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReportFileFixture.h"
#include "harness/AppFixture.h"

#include <QMetaType>
#include <QString>

// What the tests of the report button share (tst_report, and tst_report_posix for what only
// POSIX can arrange): the boxes that confirm a report, the window's fields filled in, the
// program's flags, and the test's clock (ReportFileFixture.h).

extern const QString kRussianSaved;
extern const QString kEnglishSaved;

// The window's reported fields filled with the texts of Sheet(), and another text in the
// one that is not reported (the MTOW).
void FillSheet();

// The program's flags a report reads.
struct Flags {
    bool russian, english, kg, threeClass, overweight;
};
Q_DECLARE_METATYPE(Flags)
void SetFlags(const Flags& flags);
constexpr Flags kRussianKgThreeClass = {
    .russian = true, .english = false, .kg = true, .threeClass = true, .overweight = false};

// A fresh program for every test function, at the test's clock.
class ReportFixture : public AppFixture {
    Q_OBJECT
protected slots:
    void init();
    void cleanup();
};
