// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The folders of the flight simulators on this machine, for the open dialog's side bar.
// A simulator's folder holds a "SimObjects" folder, or an "Aircraft" folder of aircraft
// folders with their aircraft.cfg (names in any case).
//
// Cheap enough to run each time a file dialog opens: it looks at most three folders deep
// under a drive (C:\Sim, C:\Program Files\Sim, C:\Program Files\Maker\Sim), passes by
// Windows' own folders there, reads a bounded number of folders in all, and follows no
// symbolic link out of the drive it walks. A Steam folder met on the way (one holding
// "steamapps") is a Steam client: its game folders (steamapps/common/*) are looked at,
// and so are those of the other libraries its steamapps/libraryfolders.vdf lists,
// wherever they lie (a library is only looked into, never walked). Each simulator once,
// by its path with links resolved, in a fixed order.
//
// The search of this system: the home and $WINEPREFIX on Linux, the fixed drives and
// Steam's folder from the registry on Windows.
QStringList SimulatorFolders();

// A Linux user's simulators, under Wine or Steam's Proton:
// - under drive_c of the Wine prefixes `winePrefix` ($WINEPREFIX) and ~/.wine, including
//   the Windows Steam clients installed there, whose libraries are Windows paths of the
//   prefix (C: its drive_c, another letter where its dosdevices link for it leads);
// - under drive_c of the Proton prefixes of every Steam library
//   (steamapps/compatdata/*/pfx), and in the libraries' own game folders.
// Steam is reached through ~/.steam/steam or ~/.local/share/Steam. The Wine prefixes
// first, then Steam's.
QStringList SimulatorFoldersOfHome(const QString& home, const QString& winePrefix);

// A Windows machine's simulators: Steam's libraries, from its install folder `steamPath`
// (none when it is empty), then each of the `drives` (roots, "C:/"), their Program Files
// folders first. The libraries' paths are this system's own.
QStringList SimulatorFoldersOfDrives(const QStringList& drives, const QString& steamPath);

// The library folders that the text of a Steam libraryfolders.vdf lists: absolute paths,
// of Linux ("/mnt/games") or of Windows ("D:\SteamLibrary"), as written.
QStringList SteamLibraryFolders(const QByteArray& vdf);
