// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PayloadFile.h"

#include "model/IniFile.h"

namespace {
const QString kMeasure = QStringLiteral("Measure");
const QString kSalon = QStringLiteral("Salon");
const QString kPax = QStringLiteral("Pax");
const QString kLoad = QStringLiteral("Load");

// A stored value never holds a line break, so this default tells a missing entry.
std::optional<QString> TextEntry(IniFile& ini, const QString& section, const QString& key)
{
    const QString missing = QStringLiteral("\n");
    QString value = ini.ReadString(section, key, missing);
    if (value == missing)
        return std::nullopt;
    return value;
}

// Two reads with different defaults tell a stored integer from the default.
std::optional<int> IntegerEntry(IniFile& ini, const QString& section, const QString& key)
{
    const int value = ini.ReadInteger(section, key, 0);
    if (value != 0 || ini.ReadInteger(section, key, 1) == 0)
        return value;
    return std::nullopt;
}
} // namespace

PayloadEntries ReadPayloadEntries(IniFile& ini)
{
    PayloadEntries e;
    e.unit = ini.ReadString(kMeasure, QStringLiteral("unit"), QString());
    e.layout = ini.ReadString(kSalon, QStringLiteral("unit"), QString());
    e.paxAll = TextEntry(ini, kPax, QStringLiteral("Pax_all"));
    e.first = IntegerEntry(ini, kPax, QStringLiteral("First"));
    e.business = IntegerEntry(ini, kPax, QStringLiteral("Buisness"));
    e.economy = IntegerEntry(ini, kPax, QStringLiteral("Econom"));
    e.paxWeight = TextEntry(ini, kPax, QStringLiteral("Pax_weight"));
    e.paxCargo = IntegerEntry(ini, kPax, QStringLiteral("Pax_cargo"));
    e.cargo = IntegerEntry(ini, kLoad, QStringLiteral("Cargo"));
    e.fuel = IntegerEntry(ini, kLoad, QStringLiteral("Fuel"));
    e.payload = TextEntry(ini, kLoad, QStringLiteral("Payload"));
    e.tow = TextEntry(ini, kLoad, QStringLiteral("TOW"));
    e.zfw = TextEntry(ini, kLoad, QStringLiteral("ZFW"));
    return e;
}
