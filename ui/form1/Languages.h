// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLocale;

// Qt's own texts (file dialogs, standard buttons) in the language of `locale`, as the
// platform's own dialogs speak the desktop's language: the start-up gives the system's
// locale, and the interface's language switch leaves them alone.
void UseQtTexts(const QLocale& locale);
