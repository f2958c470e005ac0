// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conversions.h"

#include "platform/AppError.h"

#include <charconv>
#include <iterator>
#include <limits>

int StrToInt(const QString& text)
{
    auto fail = [&]() -> int {
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        fail();
    // 64 bits hold one more than the largest integer, so the smallest one fits too.
    long long value = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            fail();
        value = value * 10 + (c.unicode() - u'0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            fail();
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        fail();
    return static_cast<int>(value);
}

QString IntToStr(int value)
{
    // Written at every change of a field, several times per slider step: the digits go
    // straight into the text, without the number formatting that QString::number shares
    // with every base and locale.
    char digits[std::numeric_limits<int>::digits10 + 3];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return QString::fromLatin1(digits, end - digits);
}

QString WithFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
