// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// Our own small pictures for the button kinds, drawn at run time.
QIcon OkGlyph();
QIcon RetryGlyph();
QIcon IgnoreGlyph();
QIcon YesGlyph();
