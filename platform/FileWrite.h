// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/AppError.h"

#include <QByteArray>
#include <QString>

#include <memory>

class FileHandle;

// Reading and writing whole files. Paths are the system's bytes (NativePath of a path the
// user chose; a folder from the environment as it came, even when it is not UTF-8), taken
// through symbolic links to their targets (a link stays a link). A program that reports a
// save has it on the disk.
//
// Temporary files are ours alone: they have unpredictable names, are unnamed where the
// file system allows, are locked while in use, and the next replacement or copy in their
// folder removes any that a crash left behind.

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
WholeFile ReadWholeFile(const QByteArray& path, qint64 sizeLimit);

// Why a write of the whole file at `path` would be refused before any byte of it is
// written, as an errno value; 0 when it may go ahead. Checked with the effective ids and
// capabilities, as the write itself will be. An existing file must be a regular file with
// a write bit (without any it is read-only, even for root) that we may write (EISDIR
// for a folder, EACCES otherwise); a missing one needs a folder we may write in.
int WriteRefusal(const QByteArray& path);

// The new content is in place, but the folder that holds it could not be flushed to the
// disk, so a power loss may still undo the save.
class NotFlushedError : public AppError {
public:
    NotFlushedError(const QByteArray& path, int errnoValue);
};

// Replaces the content of the file at `path` by `bytes`, whole or not at all; a missing
// file is created. The new content is flushed to the disk before it counts: by renaming a
// temporary file over the old one (and flushing the folder) when the new file can carry
// the old one's owner, group, mode, ACL and the extended attributes we can read, and the
// old one has a single link; otherwise by writing over the old file in place.
//
// On any failure the temporary file goes, the old file stays as it was, and
// AppError("Unable to write to <path>") is raised, as it is for a target that
// WriteRefusal refuses. One failure comes after the fact: when the folder cannot be
// flushed once the new file has taken the old one's place and the old one cannot be put
// back, the new content stays, whole and with the old one's identity, and
// NotFlushedError is raised.
void ReplaceFileContent(const QByteArray& path, const QByteArray& bytes);

// Appends `bytes` to the file at `path`, creating it when missing: whole or not at all.
// When the open, a write, the flush or the close fails, the file is cut back to its old
// length (a file created here is removed again) and the file error of the failing call
// is raised.
void AppendWhole(const QByteArray& path, const QByteArray& bytes);

// Creates a missing file empty, as a plain file; raises the file error when it cannot.
void CreateFileIfMissing(const QByteArray& path);

// A file under the name of the kept copy that is not our copy: another kind of file, or
// another user's file. The message names it; callers may word their own.
class NotOurCopyError : public AppError {
public:
    explicit NotOurCopyError(const QByteArray& copy);
};

// No file is kept under the copy's name.
class NoKeptCopyError : public AppError {
public:
    explicit NoKeptCopyError(const QByteArray& copy);
};

// Keeps an untouched copy of the regular file `source` under the name `copy`, made once.
// An existing copy counts only when it is a regular file that belongs to the source's
// owner or to us (someone else's file in a shared folder is not our copy), and is then
// left exactly as it is. A new copy carries the source's bytes and permission bits and
// appears whole or not at all: it is written and synced unnamed (or under a temporary
// name), read back, then linked under its name, which never replaces anything; the
// folder is synced last.
//
// When the copy cannot be put in place, no temporary file is left behind and AppError is
// raised: NotOurCopyError when anything else holds the name (another kind of file, another
// user's file; a folder is refused as "File access denied"), else the file error of the
// step that failed (with the copy's path).
void CopyFileOnce(const QByteArray& source, const QByteArray& copy);

// Puts the copy that CopyFileOnce kept of `file` back into `file`, up to `sizeLimit` bytes,
// with ReplaceFileContent, and then gives `file` the permission bits the copy carries. The
// copy counts as CopyFileOnce counts it: NoKeptCopyError when there is none,
// NotOurCopyError when the name holds something else; both before anything is written.
// On a failed write the file keeps its bytes and its mode (but for NotFlushedError, after
// which it has the copy's content and mode).
void RestoreKeptCopy(const QByteArray& copy, const QByteArray& file, qint64 sizeLimit);

// While alive, holds the exclusive advisory lock that serialises the read-edit-write
// cycles of the file at `path` among processes. The lock is taken on the file's folder
// (the file itself is replaced by a rename, so a lock on it would not last); where a
// folder cannot be locked, on a lock file beside it, "." + its name + ".lock". Waits at
// most a few seconds: when the lock stays taken, or cannot be had at all, it raises
// AppError("Unable to write to <path>") and nothing has changed.
class FileLock {
public:
    explicit FileLock(const QByteArray& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    std::unique_ptr<FileHandle> file_;
};

// The call that flushes an open file or folder to the disk; 0 or the errno value. Tests
// put a failing one in its place (the real one is FlushFile of platform/FileSystem.h);
// nullptr restores it.
using SyncCall = int (*)(const FileHandle& file);
void SetSyncCall(SyncCall call);

// The call that swaps two names atomically; 0 or the errno value (EINVAL, ENOSYS or
// ENOTSUP where it cannot). Tests put another in its place (the real one is ExchangeNames
// of platform/FileSystem.h); nullptr restores it.
using ExchangeCall = int (*)(const QByteArray& from, const QByteArray& to);
void SetExchangeCall(ExchangeCall call);
