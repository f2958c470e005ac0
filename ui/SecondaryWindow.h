// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;
class QWidget;

// What the About and Settings windows share: plain, fixed-size top-level windows that
// the main window's menu shows modelessly and that closing only hides.

// A hidden window becomes visible, an open one comes to the front. The first showing
// centres it on the desktop; later ones keep the place it last had.
void ShowModeless(QWidget* window);

// Enter on a focused push button presses it, as the platform's buttons do; a Qt push
// button outside a dialog ignores it. Returns whether the key was taken.
bool PressFocusedButton(QWidget* window, QKeyEvent* event);
