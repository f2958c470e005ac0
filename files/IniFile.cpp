#include "files/IniFile.h"

#include "platform/AppError.h"
#include "platform/Paths.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

// Checked with the effective ids and capabilities, as the write itself will be (plain
// access(2), and so QFileInfo, asks with the real ones).
bool MayWrite(const QByteArray& name, int mode)
{
    return ::faccessat(AT_FDCWD, name.constData(), mode, AT_EACCESS) == 0;
}

bool SameFile(int fd, const struct stat& st)
{
    struct stat now {};
    return ::fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

// Best effort: puts the old bytes back after a write in place failed part-way.
void PutBack(const QString& target, const QByteArray& bytes)
{
    QFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}
} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

void IniFile::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    content_.clear();
    readWhole_ = true;
    const QByteArray name = QFile::encodeName(path_);
    // O_NONBLOCK: a FIFO in the file's place must not hang the program.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Only a file that is surely not there reads as a new, empty one; anything else
        // may hide content that a rewrite would destroy.
        readWhole_ = errno == ENOENT || errno == ENOTDIR;
        if (readWhole_)
            original_ = content_;
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        readWhole_ = false;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                readWhole_ = false;
                content_.clear();
                break;
            }
            content_.append(buffer, n);
        }
    }
    ::close(fd);
    if (readWhole_)
        original_ = content_;
}

void IniFile::RaiseWriteError() const
{
    throw AppError(QStringLiteral("Unable to write to %1").arg(path_));
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def)
{
    Load();
    const QList<Line> lines = SplitLines(content_);
    const Location at = Find(content_, lines, section.toUtf8(), key.toUtf8());
    if (at.entry < 0)
        return def;
    const Line& line = lines[at.entry];
    const QByteArrayView raw = QByteArrayView(content_).sliced(
        line.begin + at.valueBegin, line.end - line.begin - at.valueBegin);
    QString value = QString::fromUtf8(Trimmed(raw));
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
    const QList<Line> lines = SplitLines(content_);
    const Location at = Find(content_, lines, section.toUtf8(), key.toUtf8());
    if (at.entry < 0)
        return def;
    const Line& line = lines[at.entry];
    const QByteArrayView raw = QByteArrayView(content_).sliced(
        line.begin + at.valueBegin, line.end - line.begin - at.valueBegin);
    return ParseInteger(Trimmed(raw)).value_or(def);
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
    if (!loaded_)
        original_.reset(); // never read: nothing known to put back
    loaded_ = true;
    readWhole_ = true;
    content_.clear();
    pending_ = true;
}

void IniFile::UpdateFile()
{
    if (!pending_)
        return;
    if (!readWhole_)
        RaiseWriteError();

    const QString target = ResolveSymbolicLinks(path_);
    const QByteArray name = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(name.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        RaiseWriteError();
    // QSaveFile's rename would replace a read-only file: refuse it here. A file without
    // any write bit is read-only even for root.
    if (exists && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || !MayWrite(name, W_OK)))
        RaiseWriteError();
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const bool folderWritable = MayWrite(folder, W_OK | X_OK);
    if (!exists && !folderWritable)
        RaiseWriteError();

    QSaveFile file(target);
    // Without a temporary file beside it, a writable file in a locked folder is
    // rewritten in place.
    file.setDirectWriteFallback(!folderWritable);
    if (!file.open(QIODevice::WriteOnly))
        RaiseWriteError();
    const bool inPlace = exists && SameFile(file.handle(), st);
    if (exists && !inPlace) {
        // The new file takes the old one's owner and permission bits (no set-id bits).
        if (::fchown(file.handle(), st.st_uid, st.st_gid) != 0) {
            // Only root may give a file away; the file then stays ours.
        }
        ::fchmod(file.handle(), st.st_mode & 0777);
    }
    // A write in place reports its errors only here, not through commit().
    const bool written = file.write(content_) == content_.size() && file.flush();
    if (!written)
        file.cancelWriting();
    const bool committed = file.commit() && written && file.error() == QFileDevice::NoError;
    if (!committed) {
        if (inPlace && original_)
            PutBack(target, *original_);
        RaiseWriteError();
    }
    original_ = content_;
    pending_ = false;
}
