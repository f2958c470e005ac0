// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

// The main window's contents at 96 dpi, as known before the application exists: the
// design's client area and the menu bar above it.
QSize MainFormDesignSize();

// Before the application object is made: where the main window at the system's scale
// would not fit the free area of the screen it opens on, the application starts at the
// largest scale that fits (controls/ScreenFit.h). Reads Qt's -platform and -display
// options from the command line, as Qt will.
void FitMainFormToScreen(int argc, char* argv[]);
