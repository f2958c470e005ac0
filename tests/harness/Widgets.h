#pragma once

#include <QString>

class QWidget;

// The caption of a control as its user sees it: a button's or label's text, a group
// box's title, a field's text.
QString CaptionOf(QWidget* control);

// Chooses an interface language through the main window's menu handlers.
void ChooseLanguage(bool english);
