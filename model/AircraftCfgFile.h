// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The simulator's aircraft configuration file, AirCraft.cfg, and the one edit made to it.

// Real aircraft files run to a few megabytes; a larger file is not rewritten.
constexpr qint64 kAircraftCfgSizeLimit = 64 * 1024 * 1024;

// Writes `value` as "empty_weight" in [WEIGHT_AND_BALANCE] of the existing file at `path`
// (the section or the key is added when missing), changing no other byte of it, and
// leaves the file read-only. The file is checked before its mode is touched: a missing,
// unreadable or non-regular file is refused with the file or write error. Before the
// first update the file is kept as it came, beside it as "<name>.kestavo-original"; when
// that copy cannot be made, or a file of that name is not ours, nothing is written. The
// update is atomic; when it fails, the file keeps its old content and its old permission
// bits. Only when the new content is in place but the folder could not be flushed
// (NotFlushedError) is the file left updated, and read-only as after every update.
void UpdateEmptyWeight(const QString& path, const QString& value);

// Why a chosen path cannot be taken for the aircraft's file: the settings file, which
// keeps it, would not give it back unchanged, and the weight would go into another file.
// The reason in the interface language; empty when the path can be taken.
QString UnstorablePathReason(const QString& path);
