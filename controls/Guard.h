// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The one entry point of every user event. An AppError raised anywhere in the chain of
// handlers ends the whole chain here and is shown in the error box; nothing is thrown
// through a Qt signal emission.
//
// A handler that sets a control through Qt's own setter (setValue, click) instead of the
// control's makes Qt run the control's handler through a second entry inside the first.
// That inner entry may not throw back through Qt's code, so it keeps its error for the
// outermost one, which shows it: one box per chain, however deep.
void RunGuarded(const std::function<void()>& action) noexcept;

// Ends the running handler with the error an inner entry kept, if any, so that the chain
// stops at its next step. The controls' own setters call it first.
void EndChainIfFailed();
