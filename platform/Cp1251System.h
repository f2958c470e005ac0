// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringView>

// What each operating system's Cp1251_posix.cpp or Cp1251_win.cpp gives the shared
// Cp1251.cpp. Internal to platform/.

// One character (a code point) in Windows-1251 by the system's own converter, for a Qt
// without one (iconv, WideCharToMultiByte); empty when the code page lacks it.
QByteArray Cp1251CharacterBySystem(QStringView character);
