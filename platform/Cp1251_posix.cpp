// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251 by glibc's converter, for a Qt built without ICU (its own encoders know no
// Windows-1251).
#include "platform/Cp1251System.h"

#include <QString>

#include <iconv.h>

QByteArray Cp1251CharacterBySystem(QStringView character)
{
    iconv_t cd = ::iconv_open("WINDOWS-1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QByteArray();
    QByteArray in = character.toUtf8();
    char out[8];
    char* inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out;
    size_t outLeft = sizeof out;
    const size_t done = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<size_t>(-1) || inLeft != 0)
        return QByteArray();
    return QByteArray(out, static_cast<qsizetype>(sizeof out - outLeft));
}
