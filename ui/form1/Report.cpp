// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's load report: BtnReportClick, which gathers the load sheet's values
// from the window, appends the report in the current unit and confirms it in its language.
#include "controls/Dialogs.h"
#include "model/Globals.h"
#include "model/Language.h"
#include "model/ReportFile.h"
#include "ui/form1/Unit1.h"

namespace {
// The values a report states, as the window shows them now.
ReportSheet SheetOnShow()
{
    const TForm1& f = *Form1;
    return {
        .threeClass = LayoutThreeClass != 0,
        .overweight = Overweight != 0,
        .passengers = f.edt_pax->Text(),
        .passengerWeight = f.edt_pax_weight->Text(),
        .baggage = f.edt_pax_cargo->Text(),
        .cargo = f.edt_cargo_ves->Text(),
        .fuel = f.edt_fuel_ves->Text(),
        .payload = f.edt_weight->Text(),
        .tow = f.edt_mtow->Text(),
        .zfw = f.edt_zfw->Text(),
    };
}

// The confirmation comes only once the report is closed on disk, whole: a failed append
// raises the file error and ends the click here.
void WriteReport(ReportLanguage language)
{
    if (UnitKg != 0) {
        AppendReport(language, ReportUnit::Kilograms, SheetOnShow());
        MessageDlgInformation(ReportSavedText(language));
    }
    if (UnitLbs != 0) {
        AppendReport(language, ReportUnit::Pounds, SheetOnShow());
        MessageDlgInformation(ReportSavedText(language));
    }
}

// The report procedures of the two languages.
void WriteReportRu()
{
    WriteReport(ReportLanguage::Russian);
}

void WriteReportEn()
{
    WriteReport(ReportLanguage::English);
}
} // namespace

void TForm1::BtnReportClick(QObject*)
{
    if (ChoosesRussian())
        WriteReportRu();
    else
        WriteReportEn();
}
