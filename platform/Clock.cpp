// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clock.h"

namespace {
std::function<std::time_t()> fixedNow;
QString fixedDate;
QString fixedTime;

std::time_t Now()
{
    return fixedNow ? fixedNow() : std::time(nullptr);
}
} // namespace

QString ShortDateText()
{
    return fixedDate.isNull() ? FormatShortDate(Now()) : fixedDate;
}

QString LongTimeText()
{
    return fixedTime.isNull() ? FormatLongTime(Now()) : fixedTime;
}

void SetClockForTests(std::function<std::time_t()> now)
{
    fixedNow = std::move(now);
}

void SetClockTextsForTests(const QString& date, const QString& time)
{
    fixedDate = date;
    fixedTime = time;
}
