// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SecondaryWindow.h"

#include "controls/BitBtn.h"
#include "controls/Keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

void ShowModeless(QWidget* window)
{
    // Qt marks a window whose place the program has set; until then it has none.
    if (!window->testAttribute(Qt::WA_Moved)) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                    window->size(), screen->availableGeometry()));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

bool PressFocusedButton(QWidget* window, QKeyEvent* event)
{
    if (!IsEnterKey(event))
        return false;
    // Neither window has a default button: Enter elsewhere does nothing.
    return PressDefaultButton(window->focusWidget(), {});
}
