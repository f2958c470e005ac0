// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Application.h"

namespace {
// Keeps the application title in one function-local static, empty until it is set.
QString& Title()
{
    static QString title;
    return title;
}
} // namespace

const QString& AppTitle()
{
    return Title();
}

void SetAppTitle(const QString& title)
{
    Title() = title;
}
