// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// What each operating system's Paths_posix.cpp or Paths_win.cpp gives the shared
// Paths.cpp, besides the public doors of Paths.h that they implement (NativePath, ShownPath,
// WindowsDirectory). Internal to platform/.

// How many bytes at the start of a path name its root, which FolderOf never takes away and
// ".." never climbs out of: 1 for "/..." on POSIX; "C:/", "//server/share/" on Windows; 0
// for a relative path.
qsizetype PathRootLength(const QByteArray& path);

// The executable's full path as the system tells it, read from the symbolic link `link`
// when one is given (tests, where the system has such links), else from the process's own
// record (/proc/self/exe, GetModuleFileNameW); empty when it cannot be had.
QByteArray ExecutablePathFromSystem(const QByteArray& link);
