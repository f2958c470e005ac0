// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;
class QWidget;

// What the About and Settings windows share: plain, fixed-size top-level windows that
// the main window's menu shows modelessly and that closing only hides.

// A hidden window becomes visible, an open one comes to the front. The first showing
// centres it on the desktop; later ones keep the place it last had.
void ShowModeless(QWidget* window);

// The client area of the given size, fixed; the bold 11-pixel face on the contents; the
// button-face background.
void ApplySecondaryWindowDesign(QWidget* window, int width, int height);

// Enter on a focused push button presses it, as the platform's buttons do; a Qt push
// button outside a dialog ignores it. Returns whether the key was taken.
bool PressFocusedButton(QWidget* window, QKeyEvent* event);
