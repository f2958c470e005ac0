// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's payload files: SavePayload1Click and LoadPayload1Click, the load
// sheet saved from the window's controls and loaded back into them.
#include "controls/Dialogs.h"
#include "controls/FileDialog.h"
#include "model/Globals.h"
#include "model/Language.h"
#include "model/PayloadFile.h"
#include "ui/form1/Layouts.h"
#include "ui/form1/Unit1.h"

namespace {
// A value field takes the file's text as it stands, an empty one included; only a missing
// entry leaves the field as it is. A text that is no integer meets the conversion error
// where it is next read as a number: a unit switch, the save to AirCraft.cfg.
void LoadField(const std::optional<QString>& entry, Edit* field)
{
    field->SetText(entry.value_or(field->Text()));
}

// A count outside the slider's range is clamped by the slider; the handler runs only
// when the position really changes.
void LoadPosition(const std::optional<int>& entry, ScrollBar* slider)
{
    slider->SetPosition(entry.value_or(slider->Position()));
}
} // namespace

void TForm1::SavePayload1Click(QObject*)
{
    SaveDialog1->Execute();
    const QString path = SaveDialog1->FileName();
    if (path.isEmpty()) {
        for (const QString& text : MessageTexts(QStringLiteral("Загрузка не сохранена"),
                                                QStringLiteral("Current payload not saved")))
            MessageDlgInformation(text);
        return;
    }

    PayloadEntries file;
    if (UnitLbs == 1)
        file.unit = QStringLiteral("lbs");
    if (UnitKg == 1)
        file.unit = QStringLiteral("kg");
    if (LayoutThreeClass == 1)
        file.layout = QStringLiteral("regular");
    if (LayoutTwoClass == 1)
        file.layout = QStringLiteral("charter");
    file.paxAll = edt_pax->Text();
    file.first = ScrollBar1->Position();
    file.business = ScrollBar2->Position();
    file.economy = ScrollBar3->Position();
    file.paxWeight = edt_pax_weight->Text();
    file.paxCargo = ScrollBar5->Position();
    file.cargo = ScrollBar4->Position();
    file.fuel = ScrollBar6->Position();
    file.payload = edt_weight->Text();
    file.tow = edt_mtow->Text();
    file.zfw = edt_zfw->Text();
    SavePayloadFile(path, file);
}

// Unit and layout come before any number, so the numbers meet the limits of the file's
// unit and layout; passengers come before baggage and cargo, whose limits follow them.
void TForm1::LoadPayload1Click(QObject*)
{
    FileDialog* dialog = OpenDialogWithPlaces();
    dialog->Execute();
    const QString path = dialog->FileName();
    if (path.isEmpty())
        return;

    // The file is read whole before anything changes; what is missing or unusable keeps
    // the value the controls have when its turn comes.
    const PayloadEntries file = ReadPayloadFile(path);
    if (file.unit == QLatin1String("kg"))
        Radio_kg->SetChecked(true);
    else if (file.unit == QLatin1String("lbs"))
        Radio_lbs->SetChecked(true);

    // The layout procedure runs even when the radio button was already checked: it
    // empties the cabin before the file's counts go in.
    if (file.layout == QLatin1String("regular")) {
        Radioregular->SetChecked(true);
        SetThreeClassLayout();
    } else if (file.layout == QLatin1String("charter")) {
        Radiocharter->SetChecked(true);
        SetTwoClassLayout();
    }

    LoadField(file.paxAll, edt_pax);
    LoadPosition(file.first, ScrollBar1);
    LoadPosition(file.business, ScrollBar2);
    LoadPosition(file.economy, ScrollBar3);
    LoadField(file.paxWeight, edt_pax_weight);
    LoadPosition(file.paxCargo, ScrollBar5);
    LoadPosition(file.cargo, ScrollBar4);
    LoadPosition(file.fuel, ScrollBar6);
    // Written last, the totals stay as the file has them.
    LoadField(file.payload, edt_weight);
    LoadField(file.tow, edt_mtow);
    LoadField(file.zfw, edt_zfw);
}
