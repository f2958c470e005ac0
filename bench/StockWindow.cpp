// SPDX-License-Identifier: GPL-3.0-or-later
#include "StockWindow.h"

#include <QFont>
#include <QLineEdit>

StockWindow::StockWindow()
{
    setupUi(this);
    setWindowTitle(QStringLiteral("Stock window"));
    // The program's face: Liberation Sans, bold, 11 pixels, on the window's contents, the
    // menu bar keeping the system's; the contents filled with the button face.
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPixelSize(11);
    face.setBold(true);
    centralwidget->setFont(face);
    centralwidget->setAutoFillBackground(true);
    centralwidget->setBackgroundRole(QPalette::Button);
    // The program's value fields lay their whole numbers out without text shaping, which
    // gives the same picture; a field of this window does the same with the same face.
    for (QLineEdit* field : centralwidget->findChildren<QLineEdit*>()) {
        QFont numbers;
        numbers.setStyleStrategy(QFont::PreferNoShaping);
        field->setFont(numbers);
    }
}
