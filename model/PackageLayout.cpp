// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PackageLayout.h"

#include "model/Language.h"
#include "platform/AppError.h"
#include "platform/FileAttributes.h"
#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <optional>

namespace {
// A walk over JSON text that Qt has already accepted: it only needs to know where each
// value begins and ends, so it never has to judge the text.
class Scanner {
public:
    explicit Scanner(const QByteArray& text) : text_(text) {}

    qsizetype Pos() const { return pos_; }
    void Seek(qsizetype pos) { pos_ = pos; }
    bool AtEnd() const { return pos_ >= text_.size(); }

    void SkipBlanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    bool At(char c)
    {
        SkipBlanks();
        return pos_ < text_.size() && text_[pos_] == c;
    }

    // Takes `c` when it comes next.
    bool Take(char c)
    {
        if (!At(c))
            return false;
        ++pos_;
        return true;
    }

    // Skips one value; [begin, end) is its text.
    void SkipValue(qsizetype& begin, qsizetype& end)
    {
        SkipBlanks();
        begin = pos_;
        if (pos_ >= text_.size()) {
            end = pos_;
            return;
        }
        const char c = text_[pos_];
        if (c == '"') {
            SkipString();
        } else if (c == '{' || c == '[') {
            SkipNested();
        } else {
            while (pos_ < text_.size() && !IsDelimiter(text_[pos_]))
                ++pos_;
        }
        end = pos_;
    }

    void SkipValue()
    {
        qsizetype begin, end;
        SkipValue(begin, end);
    }

    // The text of the value at [begin, end) when it is a string, decoded.
    std::optional<QString> StringAt(qsizetype begin, qsizetype end) const
    {
        if (end - begin < 2 || text_[begin] != '"')
            return std::nullopt;
        const QByteArrayView inner = QByteArrayView(text_).sliced(begin + 1, end - begin - 2);
        if (!inner.contains('\\'))
            return QString::fromUtf8(inner);
        // Escapes are Qt's business: the string alone, as a one-element array.
        const QJsonDocument one =
            QJsonDocument::fromJson('[' + text_.sliced(begin, end - begin) + ']');
        return one.array().at(0).toString();
    }

    bool IsNumberAt(qsizetype begin, qsizetype end) const
    {
        if (begin >= end)
            return false;
        const char c = text_[begin];
        return c == '-' || (c >= '0' && c <= '9');
    }

private:
    static bool IsDelimiter(char c)
    {
        return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    void SkipString()
    {
        ++pos_; // the opening quote
        while (pos_ < text_.size() && text_[pos_] != '"')
            pos_ += text_[pos_] == '\\' ? 2 : 1;
        pos_ = std::min(pos_ + 1, text_.size()); // the closing quote
    }

    void SkipNested()
    {
        int depth = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                SkipString();
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                --depth;
            ++pos_;
            if (depth == 0)
                return;
        }
    }

    const QByteArray& text_;
    qsizetype pos_ = 0;
};

// The members of the object that begins at the scanner: for each, its decoded name and
// where its value stands.
struct Member {
    QString name;
    qsizetype begin;
    qsizetype end;
};

QList<Member> Members(Scanner& scan)
{
    QList<Member> members;
    if (!scan.Take('{'))
        return members;
    while (!scan.Take('}')) {
        const qsizetype from = scan.Pos();
        qsizetype nameBegin, nameEnd;
        scan.SkipValue(nameBegin, nameEnd);
        const std::optional<QString> name = scan.StringAt(nameBegin, nameEnd);
        scan.Take(':');
        Member member{name.value_or(QString()), 0, 0};
        scan.SkipValue(member.begin, member.end);
        members.append(member);
        scan.Take(',');
        if (scan.Pos() == from || scan.AtEnd())
            break; // only text that Qt refused could get here
    }
    return members;
}

// The member of that name; of a name given twice the last, as Qt reads it.
const Member* Named(const QList<Member>& members, QStringView name)
{
    const auto it = std::find_if(members.crbegin(), members.crend(),
                                 [name](const Member& member) { return member.name == name; });
    return it == members.crend() ? nullptr : &*it;
}

} // namespace

LayoutLookup FindLayoutEntries(const QByteArray& json, const QString& path)
{
    LayoutLookup lookup;
    QJsonParseError parseError{};
    if (QJsonDocument::fromJson(json, &parseError).isNull()) {
        lookup.error =
            QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset);
        return lookup;
    }
    Scanner scan(json);
    // A byte-order mark, which Windows editors may put in front and Qt passes by.
    if (json.startsWith("\xEF\xBB\xBF"))
        scan.Seek(3);
    const QList<Member> top = scan.At('{') ? Members(scan) : QList<Member>();
    const Member* content = Named(top, u"content");
    if (!content || json[content->begin] != '[') {
        lookup.error = QStringLiteral("no \"content\" list of files");
        return lookup;
    }
    Scanner entries(json);
    entries.Seek(content->begin + 1);
    bool lacksNumbers = false;
    while (!entries.Take(']') && entries.Pos() < content->end) {
        const qsizetype from = entries.Pos();
        if (entries.At('{')) {
            const QList<Member> entry = Members(entries);
            const Member* entryPath = Named(entry, u"path");
            const std::optional<QString> listed =
                entryPath ? entries.StringAt(entryPath->begin, entryPath->end) : std::nullopt;
            if (listed && listed->compare(path, Qt::CaseInsensitive) == 0) {
                const Member* size = Named(entry, u"size");
                const Member* date = Named(entry, u"date");
                if (size && date && entries.IsNumberAt(size->begin, size->end) &&
                    entries.IsNumberAt(date->begin, date->end))
                    lookup.entries.append({size->begin, size->end, date->begin, date->end});
                else
                    lacksNumbers = true;
            }
        } else {
            entries.SkipValue();
        }
        entries.Take(',');
        if (entries.Pos() == from)
            break;
    }
    if (lacksNumbers)
        lookup.result = LayoutLookup::Result::NoNumbers;
    else if (lookup.entries.isEmpty())
        lookup.result = LayoutLookup::Result::NotListed;
    else
        lookup.result = LayoutLookup::Result::Found;
    return lookup;
}

QByteArray WithLayoutNumbers(QByteArray json, const QList<LayoutNumbers>& entries, qint64 size,
                             qint64 date)
{
    QList<LayoutNumbers> backwards = entries;
    // From the end, so that the places still to change stay where they were found.
    std::sort(
        backwards.begin(), backwards.end(),
        [](const LayoutNumbers& a, const LayoutNumbers& b) { return a.sizeBegin > b.sizeBegin; });
    for (const LayoutNumbers& entry : backwards) {
        const auto replace = [&json](qsizetype begin, qsizetype end, qint64 value) {
            json.replace(begin, end - begin, QByteArray::number(value));
        };
        if (entry.sizeBegin > entry.dateBegin) {
            replace(entry.sizeBegin, entry.sizeEnd, size);
            replace(entry.dateBegin, entry.dateEnd, date);
        } else {
            replace(entry.dateBegin, entry.dateEnd, date);
            replace(entry.sizeBegin, entry.sizeEnd, size);
        }
    }
    return json;
}

PackageLayout::PackageLayout(const QByteArray& layout, const QString& path)
    : layout_(layout), path_(path)
{
    const QString shown = ShownPath(layout);
    const QString nothing =
        InLanguage(QStringLiteral("Ничего не записано"), QStringLiteral("Nothing was written"));
    const WholeFile file = ReadWholeFile(layout, kLayoutSizeLimit);
    if (file.state != WholeFile::State::Read) {
        if (file.state == WholeFile::State::Unreadable &&
            RegularFileSize(ShownPath(layout)) > kLayoutSizeLimit)
            throw AppError(InLanguage(
                QStringLiteral("Список файлов пакета %1 больше %2 МБ: Kestavo не может его "
                               "прочесть. %3")
                    .arg(shown, QString::number(kLayoutSizeLimit / (1024 * 1024)), nothing),
                QStringLiteral("The package's list of files, %1, is larger than %2 MB: Kestavo "
                               "cannot read it. %3")
                    .arg(shown, QString::number(kLayoutSizeLimit / (1024 * 1024)), nothing)));
        throw AppError(InLanguage(
            QStringLiteral("Список файлов пакета %1 не читается. %2").arg(shown, nothing),
            QStringLiteral("The package's list of files, %1, cannot be read. %2")
                .arg(shown, nothing)));
    }
    bytes_ = file.bytes;
    const LayoutLookup lookup = FindLayoutEntries(bytes_, path);
    switch (lookup.result) {
    case LayoutLookup::Result::Found:
        break;
    case LayoutLookup::Result::NotJson:
        throw AppError(InLanguage(
            QStringLiteral("Список файлов пакета %1 не является читаемым JSON (%2). %3")
                .arg(shown, lookup.error, nothing),
            QStringLiteral("The package's list of files, %1, is not readable JSON (%2). %3")
                .arg(shown, lookup.error, nothing)));
    case LayoutLookup::Result::NotListed:
        throw AppError(InLanguage(
            QStringLiteral("%1 не значится в списке файлов пакета %2: симулятор не загружает "
                           "этот файл. %3")
                .arg(path, shown, nothing),
            QStringLiteral("%1 is not listed in the package's list of files, %2: the simulator "
                           "does not load this file. %3")
                .arg(path, shown, nothing)));
    case LayoutLookup::Result::NoNumbers:
        throw AppError(InLanguage(
            QStringLiteral("В списке файлов пакета %1 у %2 нет размера или даты в виде чисел. %3")
                .arg(shown, path, nothing),
            QStringLiteral("The package's list of files, %1, gives %2 no size or date as a "
                           "number. %3")
                .arg(shown, path, nothing)));
    }
    entries_ = lookup.entries;
    // A list that cannot be written would be left behind a changed file.
    if (WriteRefusal(layout) != 0)
        throw AppError(InLanguage(
            QStringLiteral("Список файлов пакета %1 недоступен для записи. %2").arg(shown, nothing),
            QStringLiteral("The package's list of files, %1, cannot be written. %2")
                .arg(shown, nothing)));
}

void PackageLayout::Update(qint64 size, qint64 date) const
{
    // Another program (a second Kestavo saving another aircraft of the package) may have
    // changed the list since it was read: its change is kept, and the entry found again.
    const WholeFile now = ReadWholeFile(layout_, kLayoutSizeLimit);
    if (now.state != WholeFile::State::Read)
        RaiseWriteError(ShownPath(layout_));
    QList<LayoutNumbers> entries = entries_;
    if (now.bytes != bytes_) {
        const LayoutLookup lookup = FindLayoutEntries(now.bytes, path_);
        if (lookup.result != LayoutLookup::Result::Found)
            RaiseWriteError(ShownPath(layout_));
        entries = lookup.entries;
    }
    ReplaceFileContent(layout_, WithLayoutNumbers(now.bytes, entries, size, date));
}
