// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>

#include <limits>

// The steps that the file operations of FileWrite.h share, on the calls of FileSystem.h.
// Internal to platform/; each returns 0 or an errno value.

// Enough for any file: ReadAll reads it whole.
constexpr qint64 kWhole = std::numeric_limits<qint64>::max() - 1;

// The whole file from its start, up to `limit` + 1 bytes; `expected`, the size the file
// is thought to have, saves reads and copies when it is right, and changes nothing else.
int ReadAll(const FileHandle& file, qint64 limit, QByteArray& bytes, qint64 expected = 0);

// Writes all of `bytes` from `offset` (kAtEnd: appended), going on after short writes. A
// write that moves nothing is an I/O error, not a reason to try forever.
int WriteAll(const FileHandle& file, qint64 offset, const QByteArray& bytes);

// Flushes a file or folder through the seam of SetSyncCall. Where there is nothing to flush
// (EINVAL, EROFS: what a flush says of a file or folder that does not support it) there is
// nothing lost either: 0.
int Sync(const FileHandle& file);
int SyncFolder(const QByteArray& folder);

// RenameReplacing, tried again for a moment while another program holds the target (EBUSY).
int RenameWhenFree(const QByteArray& from, const QByteArray& to);

// Whether the open file is the one `info` describes (not one put under its name since).
bool SameFile(const FileHandle& file, const FileInfo& info);
