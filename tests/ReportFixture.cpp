// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFixture.h"

#include "model/Globals.h"
#include "ui/form1/Unit1.h"

const QString kRussianSaved = QStringLiteral("Отчет сохранен под именем report.txt ");
const QString kEnglishSaved = QStringLiteral("The report is save under a name report.txt ");

void FillSheet()
{
    const ReportSheet sheet = Sheet(true, false);
    TForm1& f = *Form1;
    f.edt_pax->SetText(sheet.passengers);
    f.edt_pax_weight->SetText(sheet.passengerWeight);
    f.edt_pax_cargo->SetText(sheet.baggage);
    f.edt_cargo_ves->SetText(sheet.cargo);
    f.edt_fuel_ves->SetText(sheet.fuel);
    f.edt_weight->SetText(sheet.payload);
    f.edt_mtow->SetText(sheet.tow);
    f.edt_zfw->SetText(sheet.zfw);
    f.edt->SetText(QStringLiteral("185300"));
}

void SetFlags(const Flags& flags)
{
    LangRussian = flags.russian;
    LangEnglish = flags.english;
    UnitKg = flags.kg;
    UnitLbs = !flags.kg;
    LayoutThreeClass = flags.threeClass;
    LayoutTwoClass = !flags.threeClass;
    Overweight = flags.overweight;
}

void ReportFixture::init()
{
    AppFixture::init();
    FixReportClock();
}

void ReportFixture::cleanup()
{
    ReleaseReportClock();
    AppFixture::cleanup();
}
