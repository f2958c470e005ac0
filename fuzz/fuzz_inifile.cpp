// SPDX-License-Identifier: GPL-3.0-or-later
// The profile-file layer under arbitrary files. The input is a file followed by what to
// write into it:
//   <file bytes> <section> NUL <key> NUL <value> <length of the three: one byte>
// (with fewer than three parts the write is the aircraft file's "empty_weight"). The
// target reads the entry, writes the value, commits, and reads the file again, holding
// the layer to its promises: a refused write changes nothing; an accepted one changes no
// byte outside the one line it edits and the lines it adds, and the value reads back as
// written (blanks around a value are not part of it).

#include "FuzzFile.h"
#include "model/IniFile.h"
#include "platform/AppError.h"

#include <QByteArrayView>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {
struct Input {
    QByteArray file;
    QString section = QStringLiteral("WEIGHT_AND_BALANCE");
    QString key = QStringLiteral("empty_weight");
    QString value = QStringLiteral("120100.000000");
};

Input Split(const uint8_t* data, size_t size)
{
    Input in;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype length = 0;
    if (!bytes.isEmpty()) {
        length = std::min<qsizetype>(static_cast<unsigned char>(bytes.back()), bytes.size() - 1);
        bytes.chop(1);
    }
    in.file = bytes.first(bytes.size() - length);
    const QList<QByteArray> parts = bytes.last(length).split('\0');
    if (parts.size() >= 3) {
        in.section = QString::fromUtf8(parts[0]);
        in.key = QString::fromUtf8(parts[1]);
        in.value = QString::fromUtf8(parts[2]);
    }
    return in;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// What a read gives back for a written value: without the blanks around it.
QString AsRead(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    QByteArrayView bytes = utf8;
    while (!bytes.isEmpty() && IsBlank(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && IsBlank(bytes.back()))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// The bytes of `before` that `after` no longer has: between the longest common prefix
// and the longest common suffix.
QByteArrayView Removed(const QByteArray& before, const QByteArray& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return QByteArrayView(before).sliced(prefix, before.size() - prefix - suffix);
}

// One write as the program makes it; false when the layer refused it.
bool WriteAndCommit(const QString& path, const Input& in, bool keepComment)
{
    WriteWhole(path, in.file);
    IniFile ini(path);
    static_cast<void>(ini.ReadString(in.section, in.key, QString()));
    static_cast<void>(ini.ReadInteger(in.section, in.key, 0));
    bool refused = false;
    try {
        if (keepComment)
            ini.WriteStringKeepingComment(in.section, in.key, in.value);
        else
            ini.WriteString(in.section, in.key, in.value);
    } catch (const AppError&) {
        refused = true;
    }
    try {
        ini.UpdateFile();
    } catch (const AppError&) {
        Finding("a file that was read whole could not be written");
    }
    const QString stored = ini.ReadString(in.section, in.key, QStringLiteral("\n"));
    if (!refused && stored != IniFile(path).ReadString(in.section, in.key, QStringLiteral("\n")))
        Finding("the file reads back other than the layer's own picture of it");
    return !refused;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = ScratchFile("profile.ini");
    const Input in = Split(data, size);

    for (const bool keepComment : {false, true}) {
        const bool written = WriteAndCommit(path, in, keepComment);
        const QByteArray after = ReadWhole(path);
        if (!written) {
            if (after != in.file)
                Finding("a refused write changed the file");
            continue;
        }
        if (Removed(in.file, after).contains('\n'))
            Finding("a line of the old file is gone");
        const QString stored = IniFile(path).ReadString(in.section, in.key, QStringLiteral("\n"));
        // A kept comment follows the value.
        const QString expected = AsRead(in.value);
        if (keepComment ? !stored.startsWith(expected) : stored != expected)
            Finding("the written value does not read back");
    }
    return 0;
}
