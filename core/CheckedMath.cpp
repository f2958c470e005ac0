/*
 * Adds, subtracts and multiplies ints, throwing AppError when the exact result does not fit:
 * INT_MAX + 1 throws instead of wrapping to a negative number.
 */
#include "core/CheckedMath.h"

#include "platform/AppError.h"

namespace {
[[noreturn]] void Overflow()
{
    throw AppError(QStringLiteral("Integer overflow"));
}
} // namespace

int CheckedAdd(int a, int b)
{
    int r;
    if (__builtin_add_overflow(a, b, &r))
        Overflow();
    return r;
}

int CheckedSub(int a, int b)
{
    int r;
    if (__builtin_sub_overflow(a, b, &r))
        Overflow();
    return r;
}

int CheckedMul(int a, int b)
{
    int r;
    if (__builtin_mul_overflow(a, b, &r))
        Overflow();
    return r;
}
