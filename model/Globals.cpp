// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Globals.h"

#include "model/Aircraft.h"

int EmptyWeight;
int MaxTakeoffWeight;
int MaxPayload;
int PersonWeight;
int BagWeight;

std::uint8_t Overweight;
std::uint8_t UnitKg;
std::uint8_t UnitLbs;
std::uint8_t LangRussian;
std::uint8_t LangEnglish;
std::uint8_t LayoutThreeClass;
std::uint8_t LayoutTwoClass;

QString AircraftCfgPath;

void ResetGlobals()
{
    EmptyWeight = kAircraftKg.emptyWeight;
    MaxTakeoffWeight = kAircraftKg.maxTakeoffWeight;
    MaxPayload = kAircraftKg.maxPayload;
    PersonWeight = 0;
    BagWeight = 0;
    Overweight = 0;
    UnitKg = 1;
    UnitLbs = 0;
    LangRussian = 1;
    LangEnglish = 0;
    LayoutThreeClass = 1;
    LayoutTwoClass = 0;
    AircraftCfgPath.clear();
}

namespace {
// Globals take their start values before main() runs.
const bool initialised = (ResetGlobals(), true);
} // namespace
