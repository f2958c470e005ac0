// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's load sheet: Recalculate, which rewrites every result field and the
// overweight state, and the field access, passenger count and weights every subject uses.
#include "ui/form1/LoadSheet.h"

#include "controls/Colors.h"
#include "model/Aircraft.h"
#include "model/CheckedMath.h"
#include "model/Globals.h"
#include "model/SettingsFile.h"
#include "model/WeightUnits.h"
#include "platform/Conversions.h"
#include "ui/form1/Unit1.h"

int ReadField(const Edit* field)
{
    // The number last written, while the field still shows its text; any other text (a
    // payload file's) is read as it stands.
    if (const std::optional<int> number = field->Number())
        return *number;
    return StrToInt(field->Text());
}

void WriteField(Edit* field, int value)
{
    field->SetNumber(value);
}

int PassengersAboard()
{
    const TForm1& f = *Form1;
    return CheckedAdd(CheckedAdd(ReadField(f.edt_econom), ReadField(f.edt_first)),
                      ReadField(f.edt_buisness));
}

void ReloadWeightsInCurrentUnit()
{
    // Restores kilograms first; converting the globals without this reload would apply the pound
    // factor again on every call.
    LoadWeightSettings();
    if (UnitKg != 1) {
        BagWeight = KgToLbs(BagWeight);
        PersonWeight = KgToLbs(PersonWeight);
    }
}

void Recalculate()
{
    TForm1& f = *Form1;

    ReloadWeightsInCurrentUnit();
    if (UnitKg == 1) {
        MaxTakeoffWeight = kAircraftKg.maxTakeoffWeight;
        EmptyWeight = kAircraftKg.emptyWeight;
    } else {
        EmptyWeight = kAircraftLbs.emptyWeight;
        MaxTakeoffWeight = kAircraftLbs.maxTakeoffWeight;
    }

    WriteField(f.edt_pax, PassengersAboard());
    WriteField(f.edt_pax_weight,
               CheckedAdd(CheckedAdd(CheckedMul(ReadField(f.edt_econom), PersonWeight),
                                     CheckedMul(ReadField(f.edt_first), PersonWeight)),
                          CheckedMul(ReadField(f.edt_buisness), PersonWeight)));

    // These copies must precede the totals, which read them instead of the input fields.
    f.edt_pax_cargo->SetText(f.edt_bag->Text());
    f.edt_cargo_ves->SetText(f.edt_cargo->Text());
    f.edt_fuel_ves->SetText(f.edt_fuel->Text());

    WriteField(f.edt_weight,
               CheckedAdd(CheckedAdd(ReadField(f.edt_pax_cargo), ReadField(f.edt_pax_weight)),
                          ReadField(f.edt_cargo_ves)));
    // Takeoff weight goes into edt_mtow; its limit goes into edt. With payload 12000, empty weight
    // 45000 and fuel 10000, this gives 67000, and edt_zfw, without fuel, 57000.
    WriteField(f.edt_mtow, CheckedAdd(CheckedAdd(ReadField(f.edt_weight), EmptyWeight),
                                      ReadField(f.edt_fuel_ves)));
    WriteField(f.edt_zfw, CheckedAdd(ReadField(f.edt_weight), EmptyWeight));
    WriteField(f.edt, MaxTakeoffWeight);

    // A weight exactly at the limit is not overweight.
    if (ReadField(f.edt_mtow) > MaxTakeoffWeight) {
        f.edt_mtow->SetColor(clRed);
        Overweight = 1;
    } else {
        f.edt_mtow->SetColor(cl3DLight);
        Overweight = 0;
    }
}
