// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Cp1251.h"

#include <QStringEncoder>

#include <iconv.h>

namespace {
// glibc's converter, for a Qt built without ICU (its own encoders know no Windows-1251).
QByteArray IconvCharacter(QStringView character)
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

// One character (a code point, so a surrogate pair is one), or nothing when the code
// page lacks it. ICU would put its own substitute byte (0x1A) in place of such a
// character, so a failed conversion is noticed by hasError(), not by its output.
QByteArray EncodeCharacter(QStringView character)
{
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return IconvCharacter(character);
    QByteArray bytes = encoder.encode(character);
    return encoder.hasError() || bytes.size() != 1 ? QByteArray() : bytes;
}
} // namespace

QByteArray ToCp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    if (encoder.isValid()) {
        QByteArray whole = encoder.encode(text);
        if (!encoder.hasError())
            return whole;
    }
    // Character by character, so that each missing one becomes exactly one "?".
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QByteArray bytes = EncodeCharacter(QStringView(text).sliced(i, length));
        out += bytes.isEmpty() ? QByteArray("?") : bytes;
        i += length;
    }
    return out;
}
