// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/WeightUnits.h"

#include "model/CheckedMath.h"

#include <limits>

namespace {
// Nearest integer to num / den (den > 0), an exact half going to the even neighbour.
long long DivideRoundingHalfEven(long long num, long long den)
{
    long long q = num / den;
    long long r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    const long long twice = 2 * r;
    if (twice > den || (twice == den && (q % 2 != 0)))
        ++q;
    return q;
}

int ToInt(long long v)
{
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        RaiseOverflow();
    return static_cast<int>(v);
}
} // namespace

int KgToLbs(int kilograms)
{
    return ToInt(DivideRoundingHalfEven(static_cast<long long>(kilograms) * 1000, 454));
}

int LbsToKg(int pounds)
{
    return ToInt(DivideRoundingHalfEven(static_cast<long long>(pounds) * 454, 1000));
}
