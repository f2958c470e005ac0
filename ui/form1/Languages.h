// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLocale;

// The two interface languages. A switch sets the language flags and rewrites the
// captions (and a few sizes) of the main and Settings windows; messages and the report
// pick their language from the flags when they are shown or written.
enum class Language { Russian, English };

void SwitchLanguage(Language language);

// Qt's own texts (file dialogs, standard buttons) in the language of `locale`, as the
// platform's own dialogs speak the desktop's language: the start-up gives the system's
// locale, and the interface's language switch leaves them alone.
void UseQtTexts(const QLocale& locale);
