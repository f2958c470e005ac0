// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Shows what the command line asks for (the help, the version, an error) where the user
// who typed it can see it: on standard output, or standard error for an error. A Windows
// window program has neither unless its output is redirected: it writes into the console
// window it was started from, and without one (a shortcut, Explorer) shows a message box,
// as Qt's own command-line parser does.
void ShowCommandLineText(const QString& text, bool error);
