// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// An INI file read and edited as bytes. Every line it does not touch is kept byte for
// byte; section and key names match without regard to ASCII case, the first matching
// section and the first matching key in it win; values are UTF-8 text compared exactly
// by the callers (blanks around a value are not part of it). The file is read once,
// whole, at the first read or write; writes stay in memory until UpdateFile(), which
// replaces the file whole or not at all. Failures raise AppError("Unable to write to
// <path>").
//
// A leading UTF-8 byte-order mark is skipped when parsing and kept on a rewrite. A file
// larger than the size limit reads as unreadable. A file that cannot be read whole, and a
// UTF-16 file or one whose lines end in lone CRs (which appending lines would damage),
// read as they can but refuse every write.
class IniFile {
public:
    // Far above any settings or payload file.
    static constexpr qint64 kDefaultSizeLimit = 1024 * 1024;

    // Opens and checks nothing. The path is the system's bytes, or a QString encoded as
    // the system's file names are.
    explicit IniFile(QByteArray path, qint64 sizeLimit = kDefaultSizeLimit);
    explicit IniFile(const QString& path, qint64 sizeLimit = kDefaultSizeLimit);

    // The stored value (at most 2047 characters), or `def` when the file, the section or
    // the key is missing or the file cannot be read.
    QString ReadString(const QString& section, const QString& key, const QString& def);
    // The stored value as an integer: decimal with an optional sign, or hexadecimal after
    // "0x", "0X" or "$". `def` for a missing, empty or malformed value or one outside the
    // 32-bit signed range.
    int ReadInteger(const QString& section, const QString& key, int def);

    // Whether the file has the section (matched as every name is).
    bool HasSection(const QString& section);
    // The file as it now stands in memory, byte-order mark included: as read, until a
    // write changes it.
    QByteArray Bytes();

    // Replaces the value of an existing key in its line, or adds the key at the end of its
    // section, or the section at the end of the file. A name or value that would break the
    // line format (a line break, "=" in a key, "]" in a section name, an empty key) is
    // refused at once and nothing changes.
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Writes the decimal text of the value.
    void WriteInteger(const QString& section, const QString& key, int value);
    // As WriteString, but a comment behind the old value stays byte for byte, however
    // long and in whatever encoding: the blanks before the first "//" or ";" that follows
    // a blank, and the rest of the line.
    void WriteStringKeepingComment(const QString& section, const QString& key,
                                   const QString& value);

    // Starts from an empty file instead of the file's current content; the file is
    // replaced by the new content at UpdateFile() (an empty one when nothing is written).
    void StartEmpty();

    // Writes the pending changes: the file (or the target of a symbolic link) is replaced
    // whole or not at all, keeping its owner, permissions and attributes (ReplaceFileContent).
    // Does nothing when nothing is pending. The changes stay pending when it fails, and
    // the old file stays as it was (but for NotFlushedError: the new file is in place).
    void UpdateFile();

private:
    void Load();
    void Write(const QString& section, const QString& key, const QString& value, bool keepComment);
    [[noreturn]] void RaiseWriteError() const;

    QByteArray path_;
    qint64 sizeLimit_;
    // The file as it is to be, pending changes included, without a byte-order mark.
    QByteArray content_;
    QByteArray bom_; // the UTF-8 byte-order mark the file begins with, if any
    bool loaded_ = false;
    bool readWhole_ = true; // false: an existing file could not be read completely
    bool editable_ = true;  // false: an edit would damage the file's encoding or lines
    bool pending_ = false;
};
