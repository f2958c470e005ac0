// SPDX-License-Identifier: GPL-3.0-or-later
// The user's date and time formats on Linux: strftime under the LC_TIME locale.
#include "platform/Clock.h"

#include <clocale>
#include <cwchar>
#include <iterator>
#include <time.h>

namespace {
// The wide form of strftime: glibc takes its texts straight from the LC_TIME locale,
// so a month name comes out right whatever character set LC_CTYPE names. The user's
// LC_TIME is taken once: the environment does not change under a running program, and
// setlocale is no call to make while another thread may be formatting.
QString Format(const wchar_t* format, std::time_t moment)
{
    [[maybe_unused]] static const char* const userTimeLocale = std::setlocale(LC_TIME, "");
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr)
        return QString();
    wchar_t buffer[256];
    const std::size_t length = std::wcsftime(buffer, std::size(buffer), format, &local);
    return QString::fromWCharArray(buffer, static_cast<qsizetype>(length));
}
} // namespace

QString FormatShortDate(std::time_t moment)
{
    return Format(L"%x", moment);
}

QString FormatLongTime(std::time_t moment)
{
    return Format(L"%X", moment);
}
