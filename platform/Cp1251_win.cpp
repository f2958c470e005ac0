// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251 by Windows' own converter, for a Qt built without ICU (its own encoders
// know no Windows-1251).
#include "platform/Cp1251System.h"

#include <QString>

#include <windows.h>

QByteArray Cp1251CharacterBySystem(QStringView character)
{
    constexpr UINT kCp1251 = 1251;
    const std::wstring wide = character.toString().toStdWString();
    char out[8];
    BOOL usedDefault = FALSE;
    // No "best fit": a character the code page lacks is missing, not a look-alike.
    const int length =
        ::WideCharToMultiByte(kCp1251, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), out,
                              int(sizeof out), nullptr, &usedDefault);
    if (length <= 0 || usedDefault)
        return QByteArray();
    return QByteArray(out, length);
}
