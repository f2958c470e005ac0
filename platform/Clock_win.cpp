// SPDX-License-Identifier: GPL-3.0-or-later
// The user's date and time formats on Windows: GetDateFormatEx and GetTimeFormatEx, as the
// user set them in the region settings.
#include "platform/Clock.h"

#include <windows.h>

namespace {
// The moment in the user's time zone.
bool LocalTime(std::time_t moment, SYSTEMTIME& local)
{
    // Windows counts 100-nanosecond ticks from 1601; time_t seconds from 1970.
    constexpr quint64 kTicksPerSecond = 10'000'000;
    constexpr quint64 kFrom1601To1970 = 11'644'473'600ULL;
    if (moment < 0)
        return false;
    const quint64 ticks = (quint64(moment) + kFrom1601To1970) * kTicksPerSecond;
    FILETIME utc{DWORD(ticks & 0xFFFFFFFF), DWORD(ticks >> 32)};
    SYSTEMTIME universal{};
    return ::FileTimeToSystemTime(&utc, &universal) &&
           ::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
}

template <typename Format> QString Formatted(std::time_t moment, Format format)
{
    SYSTEMTIME local{};
    if (!LocalTime(moment, local))
        return QString();
    wchar_t buffer[256];
    const int length = format(local, buffer, int(std::size(buffer)));
    // The length counts the closing zero.
    return length > 0 ? QString::fromWCharArray(buffer, length - 1) : QString();
}
} // namespace

QString FormatShortDate(std::time_t moment)
{
    return Formatted(moment, [](const SYSTEMTIME& local, wchar_t* buffer, int size) {
        return ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, buffer,
                                 size, nullptr);
    });
}

QString FormatLongTime(std::time_t moment)
{
    return Formatted(moment, [](const SYSTEMTIME& local, wchar_t* buffer, int size) {
        return ::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &local, nullptr, buffer, size);
    });
}
