// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConsoleText.h"

#include <cstdio>

void ShowCommandLineText(const QString& text, bool error)
{
    std::fputs(text.toLocal8Bit().constData(), error ? stderr : stdout);
    std::fflush(error ? stderr : stdout);
}
