// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// One start of a program under an X server: the time from launching it to the moment its
// first top-level window is mapped, and its resident memory once it has gone idle.
struct StartupFigures {
    double mapSeconds = 0;
    long rssKiB = 0;
    int width = 0; // of the mapped window
    int height = 0;
};

// Starts `argv` with the given environment and working folder, measures, and ends it.
// Throws std::runtime_error when there is no X display or no window appears.
StartupFigures MeasureStartup(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env, const std::string& folder);
