// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The platform's read-only and normal attributes, as the aircraft's file gets them. Through
// a symbolic link both act on its target. False when they could not be set.
//
// Read-only: POSIX takes every write bit away; Windows leaves exactly the read-only
// attribute.
bool SetFileReadOnly(const QString& path);
// Normal: POSIX gives the owner write permission back, the other bits as they were;
// Windows clears every attribute (read-only, hidden, system, archive, ...).
bool SetFileNormal(const QString& path);

// What a write of an existing file needs to know first, through symbolic links.
struct FileStatus {
    int error = 0;         // errno of the look-up; 0 when the file is there
    bool regular = false;  // a regular file, not a folder, FIFO or device
    bool readable = false; // this process can open it for reading
    unsigned mode = 0;     // its permission bits
    qint64 size = -1;      // its size in bytes
};
FileStatus StatusOf(const QString& path);

// Puts back permission bits taken from StatusOf (Windows: the read-only attribute; the
// others that SetFileNormal cleared stay cleared); false when the mode could not be set.
bool RestoreMode(const QString& path, unsigned mode);

// The size of a regular file, -1 for anything else.
qint64 RegularFileSize(const QString& path);

// Whether `path` (the system's bytes) names a regular file, through symbolic links.
bool IsRegularFile(const QByteArray& path);

// Whether `path` (the system's bytes) names a folder, through symbolic links.
bool IsFolder(const QByteArray& path);

// The names in the folder `path` ("." and ".." left out); none when it cannot be read.
QList<QByteArray> NamesInFolder(const QByteArray& path);

// When the file at `path` (through symbolic links) was last written, in full precision,
// as a Windows FILETIME (100-nanosecond ticks since 1601-01-01 UTC); false when that
// cannot be had.
bool LastWriteFileTime(const QByteArray& path, qint64& fileTime);
