// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// What a screen reader needs beyond Qt's own defaults.

// Our radio buttons keep their group themselves (Qt's auto-exclusive mode is off), so Qt
// would announce them as check boxes and let an assistive tool flip them past the
// program's rules. Registers their own accessible interface: a radio button whose action
// is a user's click. Call before the first radio button is built.
void InstallAccessibleControls();

// Names every control of the window whose design property "accessibleNameFrom" lists the
// captions that name it: object names of labels, group boxes or buttons of the same
// window, separated by commas; their captions are joined with ", ". A field named by one
// label alone gets it as its buddy instead and follows that label by itself. Captions
// change with the language: call again after a switch.
void NameControls(QWidget* window);

// A caption as it is spoken: the accelerator's "&" removed ("&&" stands for "&"), blanks
// around it dropped.
QString SpokenCaption(const QString& caption);
