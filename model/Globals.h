// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

// Program-wide state. The load values themselves live in the main window's controls.
extern int EmptyWeight;
extern int MaxTakeoffWeight;
extern int MaxPayload;
extern int PersonWeight;
extern int BagWeight;

// Flags hold 0 or 1; each pair is always set together, one 1 and the other 0.
extern std::uint8_t Overweight;
extern std::uint8_t UnitKg;
extern std::uint8_t UnitLbs;
extern std::uint8_t LangRussian;
extern std::uint8_t LangEnglish;
extern std::uint8_t LayoutThreeClass;
extern std::uint8_t LayoutTwoClass;

extern QString AircraftCfgPath;

// Puts every global back to its value at program start.
void ResetGlobals();
