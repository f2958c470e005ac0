// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Keys.h"

#include <QKeyEvent>

// Tests the key code, then the modifiers; the event must not be null.
bool IsEnterKey(const QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Shift with keypad Enter leaves ShiftModifier, hence false.
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
