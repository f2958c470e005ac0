// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

class IniFile;

// The thirteen entries of a payload file as the loader takes them, read before any
// control changes. Kept apart from the loader (which works through the main window's
// controls) so that the reading can be exercised on its own.
struct PayloadEntries {
    QString unit;   // [Measure] "Unit" as written; "" when missing
    QString layout; // [Salon] "Unit" as written; "" when missing
    // The texts of [Pax] "Pax_all", "Pax_weight" and [Load] "Payload", "TOW", "ZFW" as
    // written, whatever they hold; nullopt when missing.
    std::optional<QString> paxAll;
    std::optional<QString> paxWeight;
    std::optional<QString> payload;
    std::optional<QString> tow;
    std::optional<QString> zfw;
    // The slider positions; nullopt when missing or no 32-bit integer.
    std::optional<int> first;
    std::optional<int> business;
    std::optional<int> economy;
    std::optional<int> paxCargo;
    std::optional<int> cargo;
    std::optional<int> fuel;
};

// Reads every entry through the profile-file layer (an unreadable file reads as empty).
PayloadEntries ReadPayloadEntries(IniFile& ini);
