// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Language.h"

#include "model/Globals.h"

bool ChoosesRussian()
{
    return LangRussian != 0;
}

QString InLanguage(const QString& russian, const QString& english)
{
    return ChoosesRussian() ? russian : english;
}

QStringList MessageTexts(const QString& russian, const QString& english)
{
    QStringList texts;
    if (LangRussian == 1)
        texts << russian;
    if (LangEnglish == 1)
        texts << english;
    return texts;
}
