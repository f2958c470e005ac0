// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing whole files. Paths are taken through symbolic links to their
// targets (a link stays a link); a program that reports a save has it on the disk.

// A whole file as read by ReadWholeFile.
struct WholeFile {
    enum class State {
        Missing,    // surely not there (no such file or folder): reads as new and empty
        Read,       // `bytes` is the whole file
        Unreadable, // anything else, also a file over the size limit: never rewritten
    };
    State state = State::Missing;
    QByteArray bytes;
};

// Reads the regular file at `path` whole, or nothing of it when it is larger than
// `sizeLimit` bytes. A FIFO in its place does not hang the program.
WholeFile ReadWholeFile(const QString& path, qint64 sizeLimit);

// Why a write of the whole file at `path` would be refused before any byte of it is
// written, as an errno value; 0 when it may go ahead. Checked with the effective ids and
// capabilities, as the write itself will be. An existing file must be a regular file with
// a write bit (without any it is read-only, even for root) that we may write (EISDIR
// for a folder, EACCES otherwise); a missing one needs a folder we may write in.
int WriteRefusal(const QString& path);

// Replaces the content of the file at `path` by `bytes`, whole or not at all; a missing
// file is created. The new content is flushed to the disk before it counts: by renaming a
// temporary file over the old one (and flushing the folder) when the new file can carry
// the old one's owner, group, mode, ACL and extended attributes and the old one has a
// single link; otherwise by writing over the old file in place. On any failure the
// temporary file goes, the old file stays as it was, and AppError("Unable to write to
// <path>") is raised, as it is for a target that WriteRefusal refuses.
void ReplaceFileContent(const QString& path, const QByteArray& bytes);

// Appends `bytes` to the file at `path`, creating it when missing: whole or not at all.
// When the open, a write, the flush or the close fails, the file is cut back to its old
// length (a file created here is removed again) and the file error of the failing call
// is raised.
void AppendWhole(const QString& path, const QByteArray& bytes);

// Creates a missing file empty, as a plain file; raises the file error when it cannot.
void CreateFileIfMissing(const QString& path);

// Keeps an untouched copy of the regular file `source` under the name `copy`, made once:
// when a regular file of that name exists it is left exactly as it is. A new copy carries
// the source's bytes and permission bits and appears whole or not at all: it is written
// to a temporary file in the copy's folder, synced and read back, then linked under its
// name, which never replaces anything; the folder is synced last.
//
// Returns 0 when the copy is in place, else the errno of the step that failed; no
// temporary file is left behind. A name taken by a folder is EISDIR, by anything else
// but a regular file EEXIST.
int CopyFileOnce(const QString& source, const QString& copy);

// The call that flushes a file or a folder to the disk (fsync); 0 or -1 with errno set.
// Tests put a failing one in its place; nullptr restores fsync.
using SyncCall = int (*)(int fd);
void SetSyncCall(SyncCall call);
