// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's random load: RadioFullClick, RadioMiddleClick and RadioEmptyClick,
// which enable btnload once a fullness is chosen, and btnloadClick, which draws the load.
#include "model/Aircraft.h"
#include "model/CheckedMath.h"
#include "model/Globals.h"
#include "platform/Random.h"
#include "ui/form1/LoadSheet.h"
#include "ui/form1/Unit1.h"

namespace {
// Passenger count N = base + R(spread) for a fullness level and a cabin layout.
struct Fullness {
    int threeClassBase;
    int threeClassSpread;
    int twoClassBase;
    int twoClassSpread;
};

constexpr Fullness kNearlyFull{
    .threeClassBase = 130, .threeClassSpread = 67, .twoClassBase = 150, .twoClassSpread = 72};
constexpr Fullness kMedium{
    .threeClassBase = 70, .threeClassSpread = 60, .twoClassBase = 90, .twoClassSpread = 60};
constexpr Fullness kHalfEmpty{
    .threeClassBase = 30, .threeClassSpread = 40, .twoClassBase = 60, .twoClassSpread = 30};

// Class draws: first and business in the three-class cabin, business in the two-class
// one, each over the class's seats.
constexpr int kFirstSpread = kThreeClassSeats.first;
constexpr int kBusinessSpreadThreeClass = kThreeClassSeats.business;
constexpr int kBusinessSpreadTwoClass = kTwoClassSeats.business;

// The level of the first checked radio button, in the order full, medium, half empty.
const Fullness* SelectedLevel(const TForm1& f)
{
    if (f.RadioFull->Checked())
        return &kNearlyFull;
    if (f.RadioMiddle->Checked())
        return &kMedium;
    if (f.RadioEmpty->Checked())
        return &kHalfEmpty;
    return nullptr;
}
} // namespace

void TForm1::RadioFullClick(QObject*)
{
    btnload->setEnabled(true);
}

void TForm1::RadioMiddleClick(QObject*)
{
    btnload->setEnabled(true);
}

void TForm1::RadioEmptyClick(QObject*)
{
    btnload->setEnabled(true);
}

// Every value goes in through its slider, so the slider handlers clamp it to the limits
// of the load set so far. The draws come in the order N, cargo, first, business.
void TForm1::btnloadClick(QObject*)
{
    const Fullness* level = SelectedLevel(*this);
    if (!level)
        return; // the button is enabled only once a level is chosen

    Randomize();
    int passengers = 0;
    if (LayoutThreeClass == 1)
        passengers = level->threeClassBase + RandomInt(level->threeClassSpread);
    else if (LayoutTwoClass == 1)
        passengers = level->twoClassBase + RandomInt(level->twoClassSpread);

    // Drawn over the cargo limit the previous load left; later steps clamp it.
    ScrollBar4->SetPosition(RandomInt(ScrollBar4->Max()));

    // The Settings window leaves the weights in kilograms whatever the unit: take them
    // afresh in the current unit, as every recalculation does.
    ReloadWeightsInCurrentUnit();
    const int baggage = CheckedMul(passengers, BagWeight);

    if (LayoutThreeClass == 1) {
        ScrollBar1->SetPosition(RandomInt(kFirstSpread));
        ScrollBar2->SetPosition(RandomInt(kBusinessSpreadThreeClass));
        // A count outside the economy seats is clamped by the slider.
        ScrollBar3->SetPosition(
            CheckedSub(CheckedSub(passengers, ScrollBar1->Position()), ScrollBar2->Position()));
        ScrollBar5->SetPosition(baggage);
    } else if (LayoutTwoClass == 1) {
        ScrollBar2->SetPosition(RandomInt(kBusinessSpreadTwoClass));
        ScrollBar3->SetPosition(CheckedSub(passengers, ScrollBar2->Position()));
        ScrollBar5->SetPosition(baggage);
    }
    Recalculate();
}
