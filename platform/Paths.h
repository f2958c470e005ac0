// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Paths here are the system's bytes: a folder name that is not UTF-8 does not survive the
// trip through QString. Every path crosses between the program's strings and the system
// through the two doors below, and nowhere else.

// A path as the system's bytes: on Linux as the system encodes file names (UTF-8); on
// Windows UTF-8 too, with a backslash turned into '/' (a legal character of a Linux file name,
// it stays there). The wide names of Windows are made from these bytes in its own files,
// never through the ANSI code page.
QByteArray NativePath(const QString& path);
// A path of the system's bytes as the program shows and keeps it.
QString ShownPath(const QByteArray& path);

// The folder that plays the part of the Windows directory: on Linux $XDG_CONFIG_HOME, else
// $HOME/.config (the home from the password database when HOME is unset); on Windows
// %APPDATA%, which a normal user can write. Only asked:
// a file is read from it as it is, and a writer creates it first (MakeFolders).
QByteArray WindowsDirectory();

// Creates the folder and the missing folders above it, as mkdir -p does; whether that took
// shows at the first write into it.
void MakeFolders(const QByteArray& path);

// The executable's own full path, asked of the system once at start-up (on Linux
// /proc/self/exe, on Windows GetModuleFileNameW).
QString ExecutablePath();
// The same path as the bytes the system gave: the one to build file paths from.
QByteArray NativeExecutablePath();
// Asks for it: from the symbolic link `link` (tests), else the process's own; called once by
// the start-up (later upgrades of the file do not change it).
void InitExecutablePath(const QByteArray& link = QByteArray());

// The folder part of a path ("." for a bare name, the root itself for a file in the root:
// "/" on Linux) and its last part.
QByteArray FolderOf(const QByteArray& path);
QByteArray FileNameOf(const QByteArray& path);

// Whether the last part of `path` is a name that the system keeps for a device. Windows:
// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 (COM and LPT also with the superscript
// digits 1, 2 and 3), in any letter case, alone or with an extension ("nul.ksv",
// "Com1.tar.gz"), also with the blanks before the extension and the dots and blanks at the
// end that Windows drops. A file can have such a name only through the long-path form, and
// then neither Explorer nor a file dialog opens or removes it. Linux keeps no such names.
bool IsDeviceName(const QByteArray& path);

// The file a path names once symbolic links are followed (a dangling link names the file
// it would create); writes go there so that a link stays a link. A chain that does not
// end is left as it is, for the write to fail on.
QByteArray ResolveSymbolicLinks(const QByteArray& path);
