// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The look of every window's client area: the bold 11-pixel face on its contents (a main
// window's menu bar keeps the system font), a fixed size, and the button-face background.
void ApplyFormDesign(QWidget* clientArea, int width, int height);
