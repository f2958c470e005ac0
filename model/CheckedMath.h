// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// 32-bit arithmetic that never wraps: a result outside the range raises
// AppError("Integer overflow") instead of showing a wrapped value.
[[noreturn]] void RaiseOverflow();
int CheckedAdd(int a, int b);
int CheckedSub(int a, int b);
int CheckedMul(int a, int b);
