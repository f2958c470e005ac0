// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CheckedMath.h"

#include "platform/AppError.h"

// The checks rest on compiler builtins that report whether the exact result fits an int, so signed
// overflow, undefined in C++, does not occur.
void RaiseOverflow()
{
    throw AppError(QStringLiteral("Integer overflow"));
}

int CheckedAdd(int a, int b)
{
    int r;
    if (__builtin_add_overflow(a, b, &r))
        RaiseOverflow();
    return r;
}

int CheckedSub(int a, int b)
{
    int r;
    // Negating by subtraction is covered too: 0 - (-2147483648) is one above the largest int and
    // raises.
    if (__builtin_sub_overflow(a, b, &r))
        RaiseOverflow();
    return r;
}

int CheckedMul(int a, int b)
{
    int r;
    if (__builtin_mul_overflow(a, b, &r))
        RaiseOverflow();
    return r;
}
