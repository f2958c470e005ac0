// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Creates the three windows in their start-up order: the main window (whose creation
// handler runs once all its controls exist; an error there is shown and start-up goes
// on), then the About and Settings windows, hidden.
void CreateForms();
// Destroys them again (end of the program, and between tests).
void DestroyForms();
// Shows the main window, centred on the desktop where it fits, its top-left corner on the
// desktop where it does not. Once its first frame is out, every window takes the
// program's icon.
void ShowMainForm();
