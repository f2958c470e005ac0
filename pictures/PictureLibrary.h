// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// A picture library loaded by its bare file name, a picture taken from it by name, the
// library released (when the object goes). The library is a Qt binary resource file
// (`rcc -binary`) and nothing but data: the whole file is read and every offset and
// size in it checked before anything in it is used; nothing in it is ever executed.
class PictureLibrary {
public:
    // Looks for the bare name in the executable's folder, then in the installed data
    // folder; the first regular file found is the library. A missing, unreadable, truncated or
    // malformed file gives a library that is not loaded.
    static PictureLibrary Load(const QString& bareName);
    // The same checks on bytes already in memory.
    static PictureLibrary FromBytes(const QByteArray& bytes);

    bool IsLoaded() const { return loaded_; }
    // A copy of the named picture (names match without regard to ASCII case, like
    // resource names); a null image when the library holds no decodable picture by that
    // name.
    QImage Picture(QStringView name) const;
    // The stored bytes of the named picture, as they are in the library (empty when none),
    // valid while the library is: equal bytes make an equal picture.
    QByteArrayView PictureData(QStringView name) const;

private:
    struct Entry {
        QString name;
        qsizetype offset = 0; // of the picture's bytes within the file
        qsizetype size = 0;
        bool compressed = false;
    };

    bool loaded_ = false;
    QByteArray bytes_;
    QList<Entry> entries_; // the files at the top of the resource tree

    const Entry* Find(QStringView name) const;

    // Walks the whole resource tree once, checking every node, name and data block
    // against the file's bounds; false for anything malformed.
    static bool Parse(const QByteArray& bytes, QList<Entry>& topFiles);
};

// Makes the search look in this one folder only (tests); an empty string restores the
// normal search.
void SetPictureLibraryFolder(const QString& folder);
