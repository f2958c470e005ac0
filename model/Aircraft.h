// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The aircraft's figures in each weight unit. The pound figures are round figures of
// their own, not conversions of the kilogram ones, so each unit keeps its set.
struct AircraftWeights {
    int emptyWeight;
    int maxTakeoffWeight;
    int maxPayload;
    int maxFuel;
};

inline constexpr AircraftWeights kAircraftKg{
    .emptyWeight = 82000,
    .maxTakeoffWeight = 185300,
    .maxPayload = 38100,
    .maxFuel = 73000,
};

inline constexpr AircraftWeights kAircraftLbs{
    .emptyWeight = 180000,
    .maxTakeoffWeight = 408200,
    .maxPayload = 83920,
    .maxFuel = 161300,
};

// Seats per class in each cabin.
struct CabinSeats {
    int first;
    int business;
    int economy;
};

inline constexpr CabinSeats kThreeClassSeats{.first = 10, .business = 34, .economy = 153};
inline constexpr CabinSeats kTwoClassSeats{.first = 0, .business = 30, .economy = 192};
