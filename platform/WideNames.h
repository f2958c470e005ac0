// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <string>

// The crossing between the program's paths (UTF-8, '/' between the parts) and the wide
// names of Windows' own calls, for the Windows files of platform/ only: never through the
// ANSI code page, so that a Cyrillic folder works on a Western Windows.

// The wide name of a path, made absolute against the current folder and given the "\\?\"
// prefix, so that neither a name of 260 characters or more nor a device name (CON, NUL)
// in a folder changes what it reaches.
std::wstring WideName(const QByteArray& path);
// A wide name as the program's path: without the "\\?\" prefix, '/' between the parts.
QByteArray NarrowName(const std::wstring& name);
