// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

// The library folders that the text of a Steam libraryfolders.vdf lists: absolute paths,
// of Linux ("/mnt/games") or of Windows ("D:\SteamLibrary"), as written.
QStringList SteamLibraryFolders(const QByteArray& vdf);
