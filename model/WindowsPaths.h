// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Windows paths that a Windows program wrote into its files, on any system.

// "X:\..." or "X:/...": an absolute path of Windows.
bool IsWindowsPath(const QString& path);

// A path that a program of this system wrote, as a path to open here; "" for one that is
// not an absolute path here (a relative one would name a folder of our current directory).
QString HostPath(const QString& written);

// A Windows path ("D:\SteamLibrary") as the Wine prefix `prefix` sees it: C: is the
// prefix's drive_c, another letter leads where the prefix's dosdevices link for it leads
// (d: to the folder the user gave Wine as D:, z: to /), as Wine itself resolves it. "" for
// a path the prefix cannot name: no link for its letter (never guessed, nor sent to z:), a
// path that climbs with "..", or no Windows path at all.
QString PrefixPath(const QString& prefix, const QString& windowsPath);
