// SPDX-License-Identifier: GPL-3.0-or-later
// What the slider handlers share with the weight units.
#pragma once

// The cargo limit, in the current unit: what MaxPayload leaves after the baggage and the
// passengers. Lowering it below the cargo clamps the cargo, which runs the cargo slider's
// handler at once. (The baggage limit, passengers x BagWeight, is the passenger sliders'.)
void SetCargoLimit();
