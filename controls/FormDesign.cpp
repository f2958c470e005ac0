// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FormDesign.h"

#include "controls/Colors.h"

#include <QFont>
#include <QWidget>

void ApplyFormDesign(QWidget* clientArea, int width, int height)
{
    // Liberation Sans where it is installed (Linux), else Arial, whose metrics it shares
    // (Windows): the window tables are laid out for either.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(11);
    font.setBold(true);
    clientArea->setFont(font);
    clientArea->setFixedSize(width, height);
    // Filled with the palette's face colour, so a change of colour scheme repaints it.
    clientArea->setAutoFillBackground(true);
    clientArea->setBackgroundRole(clBtnFace);
}
