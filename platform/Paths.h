// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder that plays the part of the Windows directory: $XDG_CONFIG_HOME, else
// ~/.config; created when missing.
QString WindowsDirectory();

// The executable's own full path, read once from /proc/self/exe at start-up.
QString ExecutablePath();
// The same path as the bytes the system gave: the one to build file paths from, since a
// folder name that is not UTF-8 does not survive the trip through QString.
QByteArray NativeExecutablePath();
// Reads it from the link `link` (the process's own, except in tests); called once by the
// start-up (later upgrades of the file do not change it).
void InitExecutablePath(const QByteArray& link = "/proc/self/exe");

// The file a path names once symbolic links are followed (a dangling link names the file
// it would create); writes go there so that a link stays a link. A chain that does not
// end is left as it is, for the write to fail on.
QString ResolveSymbolicLinks(const QString& path);
