// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program on Windows. Without a console window (as under Wine, run
// by ctest) Qt Test sends its output to the debugger, also with "-o -,txt", unless
// QT_FORCE_STDERR_LOGGING is set; Wine passes no QT_* variable on from Linux, so the
// program sets it for itself before main() runs. Qt reads it at the first output.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool kLogToStandardOutput =
    ::_wputenv_s(L"QT_FORCE_STDERR_LOGGING", L"1") == 0;
} // namespace
