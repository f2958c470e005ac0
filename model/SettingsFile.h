// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The settings file: "<config folder>/<executable name>.ini", with [Settings] "person"
// and "bag" (kilograms) and [Directory] "file" (the aircraft configuration path).
QString SettingsFilePath();

// PersonWeight and BagWeight := the stored kilograms, or 80 and 20.
void LoadWeightSettings();
void SaveWeightSettings(const QString& person, const QString& bag);
// Stores AircraftCfgPath as [Directory] "file".
void StoreAircraftCfgPath();
// The stored path, or "" when the file or the key is missing.
QString ReadAircraftCfgPath();
