// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The limits that tie the load sliders together, in the current unit:
// baggage up to passengers x BagWeight, cargo up to what MaxPayload leaves after
// baggage and passengers. Lowering a limit below a position clamps it, which runs
// that slider's own handler at once.
void SetBaggageLimit();
void SetCargoLimit();
