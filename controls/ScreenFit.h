// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Screen.h"

#include <QSize>

// The scale, in device pixels per pixel of the design (at 96 dpi), that a window of
// `design` pixels (its contents, without the frame) starts with on `screen`: the system's
// own, dpi / 96, where the window and its frame fit the screen's free area; else the
// largest that fits, in whole hundredths, and never below a half.
double StartScale(const QSize& design, const ScreenFacts& screen);

// Sets Qt's scale factor (QT_SCALE_FACTOR) so that the application starts at StartScale
// where the system's own scale is too large for the screen; leaves it alone where the
// window fits, where the screen is not known, and where the user has chosen a scale of his
// own through one of Qt's variables. Must run before the application object is made.
// Returns the factor set, 1 where none was.
double FitScaleToScreen(const QSize& design, const std::optional<ScreenFacts>& screen);
