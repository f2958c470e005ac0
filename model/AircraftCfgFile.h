// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The simulator's aircraft configuration file, AirCraft.cfg, and the one edit made to it.

// Real aircraft files run to a few megabytes; a larger file is not rewritten.
constexpr qint64 kAircraftCfgSizeLimit = 64 * 1024 * 1024;

// The file that holds the weight of the aircraft whose file the user chose: the chosen
// file, or the aircraft's flight_model.cfg (WeightAndBalanceFile of model/AircraftPackage.h).
QString AircraftWeightFile(const QString& chosen);

// Writes `value` as "empty_weight" in [WEIGHT_AND_BALANCE] of the aircraft's existing file
// that holds it (AircraftWeightFile of `chosen`; the section or the key is added when
// missing), changing no other byte of it, and leaves the file read-only. A file with a NUL
// byte is no text and is refused. The file is checked before its mode is touched: a missing,
// unreadable or non-regular file is refused with the file or write error. Before the
// first update the file is kept as it came, beside it as "<name>.kestavo-original"; when
// that copy cannot be made, or a file of that name is not ours, nothing is written. The
// update is atomic; when it fails, the file keeps its old content and its old permission
// bits. Only when the new content is in place but the folder could not be flushed
// (NotFlushedError) is the file left updated, and read-only as after every update.
//
// A file in a package (PackageOf) has its entry in the package's layout.json given its
// new size and last write time, with every other byte of the list kept. The list is read
// and checked first: when it cannot be read, is no JSON, does not list the file or cannot
// be written, nothing is written. When the list's write fails after the file was written,
// the file is put back as it was (bytes and mode), and the error says so.
void UpdateEmptyWeight(const QString& chosen, const QString& value);

// Puts the copy of the original kept for the aircraft's file (AircraftWeightFile of
// `chosen`) back into that file, with the permission bits of the copy, and keeps the
// package's list true as UpdateEmptyWeight does. Returns what it restored, in the interface
// language. Raises AppError, with nothing written, when there is no copy, when the copy is
// not Kestavo's (RestoreKeptCopy) or when the package's list refuses.
QString RestoreOriginal(const QString& chosen);

// Why a chosen path cannot be taken for the aircraft's file: the settings file, which
// keeps it, would not give it back unchanged, and the weight would go into another file.
// The reason in the interface language; empty when the path can be taken.
QString UnstorablePathReason(const QString& path);
