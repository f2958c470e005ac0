// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_StockForm.h"

#include <QMainWindow>

// The floor that Qt's own widgets set: the main window's design built from stock Qt
// classes only (the build replaces each of our control classes in the design by the Qt
// class it extends), with the same face as the program's window. None of the program's
// code runs in it; the benchmark sets its texts, colours and scroll bars directly.
class StockWindow : public QMainWindow, public Ui_StockForm {
public:
    StockWindow();
};
