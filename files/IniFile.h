#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// An INI file read and edited as bytes. Every line it does not touch is kept byte for
// byte; section and key names match without regard to ASCII case, the first matching
// section and the first matching key in it win; values are UTF-8 text compared exactly
// by the callers (blanks around a value are not part of it). The file is read once,
// whole, at the first read or write; writes stay in memory until UpdateFile(), which
// replaces the file atomically. Failures raise AppError("Unable to write to <path>").
class IniFile {
public:
    // Opens and checks nothing.
    explicit IniFile(QString path);

    const QString& FileName() const { return path_; }

    // The stored value (at most 2047 characters), or `def` when the file, the section or
    // the key is missing or the file cannot be read.
    QString ReadString(const QString& section, const QString& key, const QString& def);
    // The stored value as an integer: decimal with an optional sign, or hexadecimal after
    // "0x", "0X" or "$". `def` for a missing, empty or malformed value or one outside the
    // 32-bit signed range.
    int ReadInteger(const QString& section, const QString& key, int def);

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
    // atomically, keeping its permission bits. Does nothing when nothing is pending. The
    // changes stay pending when it fails, and the old file stays as it was.
    void UpdateFile();

private:
    void Load();
    void Write(const QString& section, const QString& key, const QString& value, bool keepComment);
    [[noreturn]] void RaiseWriteError() const;

    QString path_;
    // The file as it is to be, pending changes included.
    QByteArray content_;
    // The file as read whole, to put back if a write in place fails part-way.
    std::optional<QByteArray> original_;
    bool loaded_ = false;
    bool readWhole_ = true; // false: an existing file could not be read completely
    bool pending_ = false;
};
