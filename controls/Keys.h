// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

// Whether a key press is Enter as every window takes it: Return or the keypad's Enter,
// which are one key to the user. The keypad's key arrives with Qt::KeypadModifier; that
// flag alone does not make it another key, any other modifier does.
bool IsEnterKey(const QKeyEvent* event);
