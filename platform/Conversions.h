// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Integer text of the value fields. StrToInt accepts blanks before the number and a
// sign; anything else raises "'%s' is not a valid integer value".
int StrToInt(const QString& text);
QString IntToStr(int value);

// The error box's rule: a message whose last character sorts after "." gets a full stop.
QString WithFullStop(const QString& message);
