// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SystemPlaces.h"

#include <QList>
#include <QString>
#include <QStringList>

// The folders of the flight simulators on this machine and of their add-on packages, for
// the open dialog's side bar.
//
// A simulator's folder holds a "SimObjects" folder, or an "Aircraft" folder of aircraft
// folders with their aircraft.cfg (names in any case). The search looks at most three
// folders deep under a drive (C:\Sim, C:\Program Files\Sim, C:\Program Files\Maker\Sim),
// passes by Windows' own folders there, reads a bounded number of folders in all, and
// follows no symbolic link out of the drive it walks. A Steam folder met on the way (one
// holding "steamapps") is a Steam client: its game folders (steamapps/common/*) are looked
// at, and so are those of the other libraries its steamapps/libraryfolders.vdf lists,
// wherever they lie (a library is only looked into, never walked). Each simulator once, by
// its path with links resolved, in a fixed order.
//
// A package folder is a Community folder (for the 2024 edition also Community2024) inside
// the folder that an edition's UserCfg.opt names; one that does not exist is not offered.

// A folder to offer: a simulator's, shown by its own name (`label` ""), or a package
// folder, shown by `label` ("Community (2024)"), since several share one name.
struct SimulatorPlace {
    QString path;
    QString label;
};

// The places of the system `system` describes: on Linux its home and $WINEPREFIX (with
// the package folders of each Wine and Proton prefix the search meets), on Windows the
// package folders that its application data names, then Steam's libraries and the fixed
// drives. The simulators first, then the package folders.
QList<SimulatorPlace> SimulatorPlaces(const SystemPlaces& system);

// A Linux user's simulators, under Wine or Steam's Proton:
// - under drive_c of the Wine prefixes `winePrefix` ($WINEPREFIX) and ~/.wine, including
//   the Windows Steam clients installed there, whose libraries are Windows paths of the
//   prefix (C: its drive_c, another letter where its dosdevices link for it leads);
// - under drive_c of the Proton prefixes of every Steam library
//   (steamapps/compatdata/*/pfx), and in the libraries' own game folders.
// Steam is reached through ~/.steam/steam or ~/.local/share/Steam. The Wine prefixes
// first, then Steam's. A prefix's package folders are those its users' UserCfg.opt
// files name (drive_c/users/*/AppData/...), as paths of the prefix.
QStringList SimulatorFoldersOfHome(const QString& home, const QString& winePrefix);

// A Windows machine's simulators: Steam's libraries, from its install folder `steamPath`
// (none when it is empty), then each of the `drives` (roots, "C:/"), their Program Files
// folders first. The libraries' paths are this system's own.
QStringList SimulatorFoldersOfDrives(const QStringList& drives, const QString& steamPath);
