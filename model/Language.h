// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The two rules by which the program picks the interface language from the flags
// LangRussian and LangEnglish. With the flags paired, as the program keeps them, both
// give the same language; each caller keeps the rule it has always followed.

// A choice between a Russian and an English text or procedure takes the Russian one
// unless LangRussian is 0.
bool ChoosesRussian();
QString InLanguage(const QString& russian, const QString& english);

// A message with a Russian and an English text is shown in Russian when LangRussian is 1
// and, by a separate test, in English when LangEnglish is 1: the texts to show, in order.
QStringList MessageTexts(const QString& russian, const QString& english);
