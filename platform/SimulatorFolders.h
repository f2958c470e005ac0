// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The folders of the flight simulators a Linux user runs under Wine or Steam's Proton. A
// simulator's folder holds a "SimObjects" folder, or an "Aircraft" folder of aircraft
// folders with their aircraft.cfg (names in any case). They are found
// - under drive_c of the Wine prefixes `winePrefix` ($WINEPREFIX) and ~/.wine;
// - under drive_c of the Proton prefixes of every Steam library
//   (steamapps/compatdata/*/pfx), and in the libraries' own game folders
//   (steamapps/common/*, where Steam installs a game that Proton runs).
// Steam is reached through ~/.steam/steam or ~/.local/share/Steam; the other libraries
// are those its steamapps/libraryfolders.vdf lists. A Steam folder met under drive_c (one
// holding "steamapps") is a Windows Steam client installed in the prefix: its libraries
// are Windows paths of the prefix (C: its drive_c, another letter where its dosdevices
// link for it leads).
//
// Cheap enough to run each time a file dialog opens: it looks at most three folders deep
// under drive_c (C:\Sim, C:\Program Files\Sim, C:\Program Files\Maker\Sim), passes by
// Windows' own folders there, reads a bounded number of folders in all, and follows no
// symbolic link out of a prefix; a library a Steam client lists is looked into where it
// lies, never walked. Each simulator once, by its path with links resolved, in a fixed
// order: the Wine prefixes first, then Steam's.
QStringList SimulatorFolders(const QString& home, const QString& winePrefix);
// The same for this process: its home and $WINEPREFIX.
QStringList SimulatorFolders();

// The library folders that the text of a Steam libraryfolders.vdf lists: absolute paths,
// of Linux ("/mnt/games") or of Windows ("D:\SteamLibrary"), as written.
QStringList SteamLibraryFolders(const QByteArray& vdf);
