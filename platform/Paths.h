// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Paths here are the system's bytes: a folder name that is not UTF-8 does not survive the
// trip through QString.

// The folder that plays the part of the Windows directory: $XDG_CONFIG_HOME, else
// $HOME/.config (the home from the password database when HOME is unset). Only asked:
// a file is read from it as it is, and a writer creates it first (MakeFolders).
QByteArray WindowsDirectory();

// Creates the folder and the missing folders above it, as mkdir -p does; whether that took
// shows at the first write into it.
void MakeFolders(const QByteArray& path);

// The executable's own full path, read once from /proc/self/exe at start-up.
QString ExecutablePath();
// The same path as the bytes the system gave: the one to build file paths from.
QByteArray NativeExecutablePath();
// Reads it from the link `link` (the process's own, except in tests); called once by the
// start-up (later upgrades of the file do not change it).
void InitExecutablePath(const QByteArray& link = "/proc/self/exe");

// The folder part of a path ("." for a bare name, "/" for a file in the root) and its
// last part.
QByteArray FolderOf(const QByteArray& path);
QByteArray FileNameOf(const QByteArray& path);

// The file a path names once symbolic links are followed (a dangling link names the file
// it would create); writes go there so that a link stays a link. A chain that does not
// end is left as it is, for the write to fail on.
QByteArray ResolveSymbolicLinks(const QByteArray& path);
