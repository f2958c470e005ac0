// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A package's layout.json: the list of the package's files that the simulator loads, each
// entry {"path": "SimObjects/...", "size": <bytes>, "date": <FILETIME>} in its "content"
// array. Only the two numbers of one file's entries are ever changed, in place, so that
// every other byte of the list stays as it was.

// Far above the list of any real package (a few megabytes for thousands of files).
constexpr qint64 kLayoutSizeLimit = 16 * 1024 * 1024;

// Where the numbers of one entry stand in the text: [begin, end) of each number.
struct LayoutNumbers {
    qsizetype sizeBegin = 0;
    qsizetype sizeEnd = 0;
    qsizetype dateBegin = 0;
    qsizetype dateEnd = 0;
};

struct LayoutLookup {
    enum class Result {
        Found,     // `entries` holds every entry of the path (one, in any real list)
        NotJson,   // not JSON, or no "content" list of entries; `error` says why
        NotListed, // no entry has the path
        NoNumbers, // an entry of the path lacks a number for its size or its date
    };
    Result result = Result::NotJson;
    QList<LayoutNumbers> entries;
    QString error;
};

// Finds the entries of `path` (relative to the package's folder, "/" between the parts)
// in the text of a layout.json. Paths match without regard to case, as on Windows.
LayoutLookup FindLayoutEntries(const QByteArray& json, const QString& path);

// The text with each entry's size and date numbers replaced by `size` and `date`.
QByteArray WithLayoutNumbers(QByteArray json, const QList<LayoutNumbers>& entries, qint64 size,
                             qint64 date);

// The layout.json of a package, read and checked before a file of the package is written,
// so that a file the list cannot follow is never written.
class PackageLayout {
public:
    // Reads `layout` (the system's bytes) and finds the entries of `path`. Raises AppError
    // with a message in the interface language when the list cannot be read whole, is
    // larger than kLayoutSizeLimit, is not JSON or has no number for the entry, when it does
    // not list `path` (the simulator would not load the file), and when it cannot be written.
    PackageLayout(const QByteArray& layout, const QString& path);

    const QByteArray& Path() const { return layout_; }

    // Sets the entry's size and date, replacing layout.json whole (ReplaceFileContent). A
    // list changed since it was read keeps that change; one that no longer lists the path
    // or cannot be read is not written ("Unable to write to <layout.json>").
    void Update(qint64 size, qint64 date) const;

private:
    QByteArray layout_;
    QString path_;
    QByteArray bytes_;
    QList<LayoutNumbers> entries_;
};
