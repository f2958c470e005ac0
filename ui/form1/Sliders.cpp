// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's load sliders: ScrollBar1Change to ScrollBar6Change, and the baggage
// and cargo limits they keep in step.
#include "ui/form1/Sliders.h"

#include "model/CheckedMath.h"
#include "model/Globals.h"
#include "model/SettingsFile.h"
#include "model/WeightUnits.h"
#include "ui/form1/LoadSheet.h"
#include "ui/form1/Unit1.h"

void SetCargoLimit()
{
    // edt_bag is read here, after any baggage clamp of the same step has rewritten it.
    const int bag = ReadField(Form1->edt_bag);
    const int passengers = CheckedMul(PassengersAboard(), PersonWeight);
    Form1->ScrollBar4->SetMax(CheckedSub(CheckedSub(MaxPayload, bag), passengers));
}

namespace {
void SetBaggageLimit()
{
    Form1->ScrollBar5->SetMax(CheckedMul(PassengersAboard(), BagWeight));
}

void PassengerChange(ScrollBar* slider, Edit* field)
{
    ReloadWeightsInCurrentUnit();
    WriteField(field, slider->Position());
    SetBaggageLimit();
    SetCargoLimit();
    Recalculate();
}
} // namespace

void TForm1::ScrollBar1Change(QObject*)
{
    PassengerChange(ScrollBar1, edt_first);
}

void TForm1::ScrollBar2Change(QObject*)
{
    PassengerChange(ScrollBar2, edt_buisness);
}

void TForm1::ScrollBar3Change(QObject*)
{
    PassengerChange(ScrollBar3, edt_econom);
}

void TForm1::ScrollBar5Change(QObject*)
{
    if (UnitKg == 1)
        LoadWeightSettings();
    if (UnitLbs == 1) {
        LoadWeightSettings();
        BagWeight = KgToLbs(BagWeight);
        PersonWeight = KgToLbs(PersonWeight);
    }
    WriteField(edt_bag, ScrollBar5->Position());
    SetCargoLimit();
    Recalculate();
}

void TForm1::ScrollBar4Change(QObject*)
{
    WriteField(edt_cargo, ScrollBar4->Position());
    Recalculate();
}

void TForm1::ScrollBar6Change(QObject*)
{
    WriteField(edt_fuel, ScrollBar6->Position());
    Recalculate();
}
