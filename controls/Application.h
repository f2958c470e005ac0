// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The application title: the caption of the plain and error boxes. Kept as our own
// value rather than the application display name, which X11 appends to window titles.
const QString& AppTitle();
void SetAppTitle(const QString& title);
