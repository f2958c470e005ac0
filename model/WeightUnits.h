// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Weight conversions at 0.454 kilograms per pound, in exact integer arithmetic.
// Kilograms to pounds: the nearest integer to w / 0.454 (a half never occurs).
int KgToLbs(int kilograms);
// Pounds to kilograms: the nearest integer to w * 0.454, an exact half to the even one.
int LbsToKg(int pounds);

// The caption of the results group box for a unit and a language.
QString ResultsCaption(bool kilograms, bool russian);
