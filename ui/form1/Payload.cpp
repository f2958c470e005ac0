// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Payload.h"

#include "controls/Dialogs.h"
#include "controls/FileDialog.h"
#include "model/Globals.h"
#include "model/IniFile.h"
#include "model/Language.h"
#include "model/PayloadFile.h"
#include "platform/AppError.h"
#include "platform/Conversions.h"
#include "platform/FileAttributes.h"
#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "ui/form1/Layouts.h"
#include "ui/form1/Unit1.h"

#include <QFileInfo>

namespace {
const QString kMeasure = QStringLiteral("Measure");
const QString kSalon = QStringLiteral("Salon");
const QString kPax = QStringLiteral("Pax");
const QString kLoad = QStringLiteral("Load");

// Refuses a target that creating the file would refuse, with the platform's file error,
// before anything is written: a read-only file or a folder in its place ("File access
// denied"), a missing folder ("Invalid filename"), a folder without write permission.
// What passes here may still fail in the write itself, with the write error.
void CheckCanCreate(const QString& path)
{
    if (const int error = WriteRefusal(path))
        RaiseFileError(error, path);
}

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

QString TooLargeMessage(const QString& path)
{
    return InLanguage(QStringLiteral("%1 не является файлом загрузки: он больше 1 МиБ."),
                      QStringLiteral("%1 is not a payload file: it is larger than 1 MiB."))
        .arg(path);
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

    CheckCanCreate(path);
    // Built from nothing, so the file holds only these entries whatever it held before;
    // the old file is replaced only once the new content is complete.
    IniFile ini(path);
    ini.StartEmpty();
    if (UnitLbs == 1)
        ini.WriteString(kMeasure, QStringLiteral("Unit"), QStringLiteral("lbs"));
    if (UnitKg == 1)
        ini.WriteString(kMeasure, QStringLiteral("Unit"), QStringLiteral("kg"));
    if (LayoutThreeClass == 1)
        ini.WriteString(kSalon, QStringLiteral("Unit"), QStringLiteral("regular"));
    if (LayoutTwoClass == 1)
        ini.WriteString(kSalon, QStringLiteral("Unit"), QStringLiteral("charter"));
    ini.WriteString(kPax, QStringLiteral("Pax_all"), edt_pax->Text());
    ini.WriteInteger(kPax, QStringLiteral("First"), ScrollBar1->Position());
    ini.WriteInteger(kPax, QStringLiteral("Buisness"), ScrollBar2->Position());
    ini.WriteInteger(kPax, QStringLiteral("Econom"), ScrollBar3->Position());
    ini.WriteString(kPax, QStringLiteral("Pax_weight"), edt_pax_weight->Text());
    ini.WriteInteger(kPax, QStringLiteral("Pax_cargo"), ScrollBar5->Position());
    ini.WriteInteger(kLoad, QStringLiteral("Cargo"), ScrollBar4->Position());
    ini.WriteInteger(kLoad, QStringLiteral("Fuel"), ScrollBar6->Position());
    ini.WriteString(kLoad, QStringLiteral("Payload"), edt_weight->Text());
    ini.WriteString(kLoad, QStringLiteral("TOW"), edt_mtow->Text());
    ini.WriteString(kLoad, QStringLiteral("ZFW"), edt_zfw->Text());
    ini.UpdateFile();
}

// Unit and layout come before any number, so the numbers meet the limits of the file's
// unit and layout; passengers come before baggage and cargo, whose limits follow them.
void TForm1::LoadPayload1Click(QObject*)
{
    OpenDialog1->Execute();
    const QString path = OpenDialog1->FileName();
    if (path.isEmpty())
        return;
    if (RegularFileSize(path) > kPayloadFileSizeLimit)
        throw AppError(TooLargeMessage(path));

    // The file is read whole before anything changes; what is missing or unusable keeps
    // the value the controls have when its turn comes.
    IniFile ini(path);
    const PayloadEntries file = ReadPayloadEntries(ini);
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
