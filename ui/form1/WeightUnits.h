// SPDX-License-Identifier: GPL-3.0-or-later
// The weight units' caption, also set by the language switch.
#pragma once

#include <QString>

// The caption of the results group box for a unit and a language.
QString ResultsCaption(bool kilograms, bool russian);
