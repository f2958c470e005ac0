// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Globals.h"

#include "model/Aircraft.h"

// The start values are constants, so the globals hold them before any code runs, whatever
// the order in which the program's files are initialised.
constinit int EmptyWeight = kAircraftKg.emptyWeight;
constinit int MaxTakeoffWeight = kAircraftKg.maxTakeoffWeight;
constinit int MaxPayload = kAircraftKg.maxPayload;
constinit int PersonWeight = 0;
constinit int BagWeight = 0;

constinit std::uint8_t Overweight = 0;
constinit std::uint8_t UnitKg = 1;
constinit std::uint8_t UnitLbs = 0;
constinit std::uint8_t LangRussian = 1;
constinit std::uint8_t LangEnglish = 0;
constinit std::uint8_t LayoutThreeClass = 1;
constinit std::uint8_t LayoutTwoClass = 0;

constinit QString AircraftCfgPath;

void ResetGlobals()
{
    // The same values as above.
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
