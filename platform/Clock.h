// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <ctime>
#include <functional>

// The current date in the user's short date format and the current time in the user's
// long time format; the clock is read afresh each time. Each system's own file formats them:
// on Linux strftime's "%x" and "%X" under the LC_TIME settings of the environment, taken at
// the first call (Clock_posix.cpp); on Windows GetDateFormatEx (DATE_SHORTDATE) and
// GetTimeFormatEx in the user's region settings, in the user's time zone (Clock_win.cpp).
QString ShortDateText();
QString LongTimeText();

// The same formats for a given moment.
QString FormatShortDate(std::time_t moment);
QString FormatLongTime(std::time_t moment);

// Test seams: where "now" comes from (nullptr: the system clock), and texts that stand
// in for the formatted ones (null strings: the user's formats).
void SetClockForTests(std::function<std::time_t()> now);
void SetClockTextsForTests(const QString& date, const QString& time);
