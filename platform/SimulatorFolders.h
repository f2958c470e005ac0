// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The folders of the flight simulators a Linux user runs under Wine or Steam's Proton:
// each folder that holds a "SimObjects" folder, found
// - under drive_c of the Wine prefixes `winePrefix` ($WINEPREFIX) and ~/.wine;
// - under drive_c of the Proton prefixes of every Steam library
//   (steamapps/compatdata/*/pfx), and in the libraries' own game folders
//   (steamapps/common/*, where Steam installs a game that Proton runs).
// Steam is reached through ~/.steam/steam or ~/.local/share/Steam; the other libraries
// are those its steamapps/libraryfolders.vdf lists.
//
// Cheap enough to run each time a file dialog opens: it looks at most three folders deep
// under drive_c (C:\Sim, C:\Program Files\Sim, C:\Program Files\Maker\Sim), passes by
// Windows' own folders there, reads a bounded number of folders in all, and follows no
// symbolic link out of a prefix. Each simulator once, by its path with links resolved,
// in a fixed order: the Wine prefixes first, then Steam's.
QStringList SimulatorFolders(const QString& home, const QString& winePrefix);
// The same for this process: its home and $WINEPREFIX.
QStringList SimulatorFolders();

// The library folders that the text of a Steam libraryfolders.vdf lists.
QStringList SteamLibraryFolders(const QByteArray& vdf);
