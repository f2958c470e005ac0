// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two interface languages. A switch sets the language flags and rewrites the
// captions (and a few sizes) of the main and Settings windows; messages and the report
// pick their language from the flags when they are shown or written.
enum class Language { Russian, English };

void SwitchLanguage(Language language);

// Qt's own texts (file dialogs, standard buttons) in the interface language: Russian loads
// Qt's Russian translation, English drops it. The start-up sets Russian.
void UseQtTexts(Language language);
