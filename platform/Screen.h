// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>

#include <optional>

// The primary screen, where the main window opens, as the system describes it before the
// application (and any window) exists. All in device pixels.
struct ScreenFacts {
    // The screen's free area: without the task bar, panels and docks.
    QRect workArea;
    // The dots per inch the system's scale comes from: 96 is 100 %, 144 is 150 %.
    int dpi = 96;
    // What the frame of a titled window of a fixed size adds to its contents: the borders
    // left and right, the title bar and the borders above and below. Empty where nothing
    // draws a frame (an X display without a window manager).
    QSize frame;
};

// The primary screen of `display` (an X display's name, "" for $DISPLAY; not used on
// Windows) for Qt's platform `platform` ("" for the system's own); none where the system
// does not say (no display to connect to) or the platform is another one (offscreen).
std::optional<ScreenFacts> PrimaryScreenFacts(const QByteArray& platform,
                                              const QByteArray& display);
