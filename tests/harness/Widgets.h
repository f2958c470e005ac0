// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The caption of a control as its user sees it: a button's or label's text, a group
// box's title, a field's text.
QString CaptionOf(QWidget* control);

// One of the program's windows by the name its tests give it: "main", "settings" or
// "about" (any case).
QWidget* WindowNamed(const QString& name);

// The names of the controls the Tab key visits inside `within`, starting from `first`,
// once round.
QStringList TabChain(QWidget* first, QWidget* within);

// Chooses an interface language through the main window's menu handlers.
void ChooseLanguage(bool english);
