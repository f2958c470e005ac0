// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/IniFile.h"

#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <QByteArrayView>
#include <QList>

#include <limits>
#include <optional>
#include <utility>

namespace {
// The longest value a read gives back, as the profile API's buffer allows.
constexpr qsizetype kMaxValueLength = 2047;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView Trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match without regard to ASCII case; other bytes (UTF-8) must be equal.
bool SameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// One line of the file: [begin, end) is its text, [end, next) its line end (CR LF, LF
// or nothing for a last line without one).
struct Line {
    qsizetype begin;
    qsizetype end;
    qsizetype next;
};

QList<Line> SplitLines(const QByteArray& text)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype lf = text.indexOf('\n', pos);
        if (lf < 0) {
            lines.append({pos, text.size(), text.size()});
            break;
        }
        const qsizetype end = lf > pos && text[lf - 1] == '\r' ? lf - 1 : lf;
        lines.append({pos, end, lf + 1});
        pos = lf + 1;
    }
    return lines;
}

// The name of a section header line ("[name]"), if the line is one.
std::optional<QByteArrayView> SectionName(QByteArrayView line)
{
    line = Trimmed(line);
    if (!line.startsWith('['))
        return std::nullopt;
    line = line.sliced(1);
    const qsizetype close = line.indexOf(']');
    return Trimmed(close < 0 ? line : line.first(close));
}

struct Entry {
    QByteArrayView key;
    qsizetype valueBegin; // offset in the line of the value, after "=" and its blanks
};

// The entry of a "key=value" line, if the line is one (comments start with ";").
std::optional<Entry> EntryOf(QByteArrayView line)
{
    const QByteArrayView text = Trimmed(line);
    if (text.isEmpty() || text.front() == ';' || text.front() == '[')
        return std::nullopt;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    qsizetype value = eq + 1;
    while (value < line.size() && IsBlank(line[value]))
        ++value;
    return Entry{Trimmed(line.first(eq)), value};
}

bool IsBlankLine(QByteArrayView line)
{
    return Trimmed(line).isEmpty();
}

// Where a section and a key stand in the file.
struct Location {
    qsizetype header = -1;   // line index of the first matching section header, -1: none
    qsizetype lastLine = -1; // the section's last non-blank line (the header if none)
    qsizetype entry = -1;    // line index of the first matching key in it, -1: none
    qsizetype valueBegin = 0;
};

Location Find(const QByteArray& text, const QList<Line>& lines, QByteArrayView section,
              QByteArrayView key)
{
    const auto view = [&](const Line& line) {
        return QByteArrayView(text).sliced(line.begin, line.end - line.begin);
    };
    Location at;
    section = Trimmed(section);
    key = Trimmed(key);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = view(lines[i]);
        const std::optional<QByteArrayView> name = SectionName(line);
        if (at.header < 0) {
            if (name && SameName(*name, section))
                at.header = at.lastLine = i;
            continue;
        }
        if (name)
            break; // the next section begins
        if (!IsBlankLine(line))
            at.lastLine = i;
        if (at.entry < 0) {
            const std::optional<Entry> entry = EntryOf(line);
            if (entry && SameName(entry->key, key)) {
                at.entry = i;
                at.valueBegin = entry->valueBegin;
            }
        }
    }
    return at;
}

// The line end that new lines get: that of the file's first line, CR LF for a file
// without one.
QByteArray LineEndOf(const QByteArray& text)
{
    const qsizetype lf = text.indexOf('\n');
    if (lf == 0 || (lf > 0 && text[lf - 1] != '\r'))
        return "\n";
    return "\r\n";
}

// The line end that closes a last line which has none. A CR at the end of that line is
// part of its text; a lone LF after it would turn it into a line end and change the line
// (a value, or even a section name), so such a line is closed with CR LF.
QByteArray EndOfLastLine(const QByteArray& text, const QByteArray& eol)
{
    return text.endsWith('\r') ? QByteArray("\r\n") : eol;
}

// Where a comment behind a value begins: at the blanks before the first "//" or ";"
// that follows a blank; the value's size when it has none. A plain scan of the bytes,
// linear however long the line, and blind to their encoding.
qsizetype CommentStart(QByteArrayView value)
{
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    for (qsizetype i = 1; i < value.size(); ++i) {
        if (!isSpace(value[i - 1]))
            continue;
        if (value[i] == ';' || (value[i] == '/' && i + 1 < value.size() && value[i + 1] == '/')) {
            qsizetype begin = i - 1;
            while (begin > 0 && isSpace(value[begin - 1]))
                --begin;
            return begin;
        }
    }
    return value.size();
}

std::optional<int> ParseHex(QByteArrayView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + digit;
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<int> ParseInteger(QByteArrayView text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseHex(text.sliced(2));
    if (text.startsWith('$'))
        return ParseHex(text.sliced(1));
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Bounded by 2^31, so that the smallest integer fits too.
    constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > kLimit)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// How a file begins that is UTF-8 with a byte-order mark.
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Whether appending or editing ASCII lines would damage the file: UTF-16 text (a
// byte-order mark in either order), or lines ended by lone CRs (a CR followed by more
// than an LF), which the line scanner would take for one long line.
bool CannotEdit(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    for (qsizetype cr = bytes.indexOf('\r'); cr >= 0; cr = bytes.indexOf('\r', cr + 1)) {
        if (cr + 1 < bytes.size() && bytes[cr + 1] != '\n')
            return true;
    }
    return false;
}

// The trimmed value of a key in a section, if the key is there.
std::optional<QByteArrayView> ValueOf(const QByteArray& content, QByteArrayView section,
                                      QByteArrayView key)
{
    const QList<Line> lines = SplitLines(content);
    const Location at = Find(content, lines, section, key);
    if (at.entry < 0)
        return std::nullopt;
    const Line& line = lines[at.entry];
    return Trimmed(QByteArrayView(content).sliced(line.begin + at.valueBegin,
                                                  line.end - line.begin - at.valueBegin));
}

} // namespace

IniFile::IniFile(QByteArray path, qint64 sizeLimit) : path_(std::move(path)), sizeLimit_(sizeLimit)
{
}

IniFile::IniFile(const QString& path, qint64 sizeLimit) : IniFile(NativePath(path), sizeLimit) {}

void IniFile::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    WholeFile file = ReadWholeFile(path_, sizeLimit_);
    readWhole_ = file.state != WholeFile::State::Unreadable;
    content_ = std::move(file.bytes);
    editable_ = !CannotEdit(content_);
    // The mark is no part of the first line, and goes back in front on a rewrite.
    bom_.clear();
    if (content_.startsWith(kUtf8Bom)) {
        bom_ = content_.first(3);
        content_.remove(0, 3);
    }
}

void IniFile::RaiseWriteError() const
{
    ::RaiseWriteError(ShownPath(path_));
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def)
{
    Load();
    const std::optional<QByteArrayView> raw = ValueOf(content_, section.toUtf8(), key.toUtf8());
    if (!raw)
        return def;
    QString value = QString::fromUtf8(*raw);
    if (value.size() > kMaxValueLength) {
        qsizetype length = kMaxValueLength;
        if (value[length - 1].isHighSurrogate())
            --length; // never half a character
        value.truncate(length);
    }
    return value;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def)
{
    Load();
    const std::optional<QByteArrayView> raw = ValueOf(content_, section.toUtf8(), key.toUtf8());
    return raw ? ParseInteger(*raw).value_or(def) : def;
}

bool IniFile::HasSection(const QString& section)
{
    Load();
    return Find(content_, SplitLines(content_), section.toUtf8(), QByteArrayView()).header >= 0;
}

QByteArray IniFile::Bytes()
{
    Load();
    return bom_ + content_;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Write(section, key, value, false);
}

void IniFile::WriteStringKeepingComment(const QString& section, const QString& key,
                                        const QString& value)
{
    Write(section, key, value, true);
}

void IniFile::Write(const QString& section, const QString& key, const QString& value,
                    bool keepComment)
{
    const auto hasLineBreak = [](const QString& text) {
        return text.contains(u'\r') || text.contains(u'\n');
    };
    const QByteArray sectionBytes = section.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    const QByteArray valueBytes = value.toUtf8();
    const QByteArrayView trimmedKey = Trimmed(keyBytes);
    // Anything that would read back as another line, section or key is refused.
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) ||
        section.contains(u']') || key.contains(u'=') || trimmedKey.isEmpty() ||
        trimmedKey.front() == ';' || trimmedKey.front() == '[')
        RaiseWriteError();

    Load();
    // Never edit over a picture of a file that is not the whole file, or one that the
    // edit would damage.
    if (!readWhole_ || !editable_)
        RaiseWriteError();
    const QList<Line> lines = SplitLines(content_);
    const Location at = Find(content_, lines, sectionBytes, keyBytes);
    const QByteArray eol = LineEndOf(content_);
    if (at.entry >= 0) {
        const Line& line = lines[at.entry];
        const qsizetype begin = line.begin + at.valueBegin;
        qsizetype end = line.end;
        if (keepComment)
            end = begin + CommentStart(QByteArrayView(content_).sliced(begin, line.end - begin));
        content_.replace(begin, end - begin, valueBytes);
    } else if (at.header >= 0) {
        const Line& last = lines[at.lastLine];
        QByteArray insert;
        if (last.next == last.end)
            insert += EndOfLastLine(content_, eol); // the file's last line had none
        insert += keyBytes + '=' + valueBytes + eol;
        content_.insert(last.next, insert);
    } else {
        if (!content_.isEmpty() && !content_.endsWith('\n'))
            content_ += EndOfLastLine(content_, eol);
        content_ += '[' + sectionBytes + ']' + eol + keyBytes + '=' + valueBytes + eol;
    }
    pending_ = true;
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::StartEmpty()
{
    loaded_ = true;
    readWhole_ = true;
    editable_ = true;
    content_.clear();
    bom_.clear();
    pending_ = true;
}

void IniFile::UpdateFile()
{
    if (!pending_)
        return;
    if (!readWhole_ || !editable_)
        RaiseWriteError();
    try {
        ReplaceFileContent(path_, bom_ + content_);
    } catch (const NotFlushedError&) {
        pending_ = false; // written, only not surely on the disk
        throw;
    }
    pending_ = false;
}
