// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The settings file: "<config folder>/<executable name>.ini", with [Settings] "person"
// and "bag" (kilograms) and [Directory] "file" (the aircraft configuration path). The
// path is the system's bytes, as the folder's name came from the environment.
QByteArray SettingsFilePath();

// PersonWeight and BagWeight := the stored kilograms, or 80 and 20.
void LoadWeightSettings();
// The two writers hold the settings file's lock from their read to their rewrite.
void SaveWeightSettings(const QString& person, const QString& bag);
// Stores AircraftCfgPath as [Directory] "file".
void StoreAircraftCfgPath();
// The stored path, or "" when the file or the key is missing.
QString ReadAircraftCfgPath();
