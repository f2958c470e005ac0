// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Weight conversions at 0.454 kilograms per pound, in exact integer arithmetic.
// Kilograms to pounds: the nearest integer to w / 0.454 (a half never occurs).
int KgToLbs(int kilograms);
// Pounds to kilograms: the nearest integer to w * 0.454, an exact half to the even one.
int LbsToKg(int pounds);
