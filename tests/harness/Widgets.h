#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The caption of a control as its user sees it: a button's or label's text, a group
// box's title, a field's text.
QString CaptionOf(QWidget* control);

// The top-level widget whose object name is `objectName` (a window is named after its
// form, e.g. "TForm3"), or nullptr when there is none.
QWidget* TopLevelWindow(const QString& objectName);

// The names of the controls the Tab key visits inside `within`, starting from `first`,
// once round.
QStringList TabChain(QWidget* first, QWidget* within);

// Chooses an interface language through the main window's menu handlers.
void ChooseLanguage(bool english);
