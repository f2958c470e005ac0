// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The one entry point of every user event. An AppError raised anywhere in the chain of
// handlers ends the whole chain here and is shown in the error box; nothing is thrown
// through a Qt signal emission.
void RunGuarded(const std::function<void()>& action) noexcept;
