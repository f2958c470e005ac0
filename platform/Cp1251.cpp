// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Cp1251.h"

#include "platform/Cp1251System.h"

#include <QStringEncoder>

namespace {
// One character (a code point, so a surrogate pair is one), or nothing when the code
// page lacks it. ICU would put its own substitute byte (0x1A) in place of such a
// character, so a failed conversion is noticed by hasError(), not by its output.
QByteArray EncodeCharacter(QStringView character)
{
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return Cp1251CharacterBySystem(character);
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
