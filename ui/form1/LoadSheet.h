// SPDX-License-Identifier: GPL-3.0-or-later
// The load sheet's steps that the handlers of every subject share.
#pragma once

class Edit;

// Recomputes every derived field of the load sheet and the overweight state from the
// input fields, with the per-passenger weights freshly read from the settings file.
void Recalculate();

// Reloads PersonWeight and BagWeight and, in pounds, converts them at once.
void ReloadWeightsInCurrentUnit();

// A value field read as an integer (the conversion error for any other text), and an
// integer written as its decimal text.
int ReadField(const Edit* field);
void WriteField(Edit* field, int value);

// Passengers aboard: economy + first + business, from their fields.
int PassengersAboard();
