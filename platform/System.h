// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringView>

// What each operating system's files give the shared code of platform/, besides the file
// calls of platform/FileSystem.h. Internal to platform/. The same files also implement
// these public functions, each where its header declares it: NativePath, ShownPath and
// WindowsDirectory (Paths.h), FormatShortDate and FormatLongTime (Clock.h).

// How many bytes at the start of a path name its root, which FolderOf never takes away and
// ".." never climbs out of: 1 for "/..." on POSIX; "C:/", "//server/share/" on Windows; 0
// for a relative path.
qsizetype PathRootLength(const QByteArray& path);

// The executable's full path as the system tells it, read from the symbolic link `link`
// when one is given (tests, where the system has such links), else from the process's own
// record (/proc/self/exe, GetModuleFileNameW); empty when it cannot be had.
QByteArray ExecutablePathFromSystem(const QByteArray& link);

// One character (a code point) in Windows-1251 by the system's own converter, for a Qt
// without one (iconv, WideCharToMultiByte); empty when the code page lacks it.
QByteArray Cp1251CharacterBySystem(QStringView character);
