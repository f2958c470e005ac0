// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's weight units: Radio_kgClick and Radio_lbsClick, which convert the
// load between kilograms and pounds, and the caption of the results box.
#include "ui/form1/WeightUnits.h"

#include "model/Aircraft.h"
#include "model/CheckedMath.h"
#include "model/Globals.h"
#include "model/Language.h"
#include "model/SettingsFile.h"
#include "model/WeightUnits.h"
#include "ui/form1/LoadSheet.h"
#include "ui/form1/Sliders.h"
#include "ui/form1/Unit1.h"

QString ResultsCaption(bool kilograms, bool russian)
{
    if (russian)
        return kilograms ? QStringLiteral("Итоги расчета в кг")
                         : QStringLiteral("Итоги расчета в фунтах");
    return kilograms ? QStringLiteral("Result in Kg") : QStringLiteral("Result in Lbs");
}

// A limit that grows is raised before a position is converted and one that shrinks is
// lowered after it, so a converted value is clamped only by the new unit's limit.
void TForm1::Radio_kgClick(QObject*)
{
    BitBtn1->setEnabled(false);
    UnitKg = 1;
    UnitLbs = 0;
    MaxPayload = kAircraftKg.maxPayload;
    LoadWeightSettings();
    GroupBox4->setTitle(ResultsCaption(true, ChoosesRussian()));
    ScrollBar4->SetPosition(LbsToKg(ScrollBar4->Position()));
    ScrollBar5->SetPosition(LbsToKg(ScrollBar5->Position()));
    ScrollBar5->SetMax(CheckedMul(ReadField(edt_pax), BagWeight));
    // With the baggage unchanged no handler has set the cargo limit for kilograms yet;
    // without this the cargo could go above the payload ceiling. Passengers heavier than
    // the ceiling (a hand-edited settings file) leave no room at all: the limit is then
    // skipped, for a range error here would stop the switch half-way.
    const long long cargoRoom = static_cast<long long>(MaxPayload) - ReadField(edt_bag) -
                                static_cast<long long>(PassengersAboard()) * PersonWeight;
    if (cargoRoom >= 0)
        ScrollBar4->SetMax(static_cast<int>(cargoRoom));
    ScrollBar6->SetPosition(LbsToKg(ScrollBar6->Position()));
    ScrollBar6->SetMax(kAircraftKg.maxFuel);
    Recalculate();
}

void TForm1::Radio_lbsClick(QObject*)
{
    GroupBox4->setTitle(ResultsCaption(false, ChoosesRussian()));
    UnitKg = 0;
    UnitLbs = 1;
    MaxPayload = kAircraftLbs.maxPayload;
    LoadWeightSettings();
    BagWeight = KgToLbs(BagWeight);
    PersonWeight = KgToLbs(PersonWeight);
    ScrollBar5->SetMax(CheckedMul(ReadField(edt_pax), BagWeight));
    ScrollBar6->SetMax(kAircraftLbs.maxFuel);
    // edt_bag still holds kilograms here; the baggage handler sets the final limit.
    SetCargoLimit();
    ScrollBar4->SetPosition(KgToLbs(ScrollBar4->Position()));
    ScrollBar5->SetPosition(KgToLbs(ScrollBar5->Position()));
    ScrollBar6->SetPosition(KgToLbs(ScrollBar6->Position()));
    Recalculate();
}
