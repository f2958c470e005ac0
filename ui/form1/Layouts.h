// SPDX-License-Identifier: GPL-3.0-or-later
// The cabin layouts' procedures, also run by a payload load.
#pragma once

// The two cabin layouts. Each empties the cabin, sets the layout flags, recalculates,
// shows the layout's picture from the picture library and arranges the class controls
// of the main window (through Form1).
void SetThreeClassLayout();
void SetTwoClassLayout();
