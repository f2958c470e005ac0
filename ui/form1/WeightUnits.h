// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The caption of the results group box for a unit and a language.
QString ResultsCaption(bool kilograms, bool russian);
