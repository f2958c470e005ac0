// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Payload files (extension "ksv"): one load of the load sheet in INI form, sections
// [Measure], [Salon], [Pax] and [Load] with thirteen entries. The main window's
// SavePayload1Click and LoadPayload1Click fill them from its controls and put them back.

// A payload file is a few hundred bytes. A larger file than this is not one, and the
// loader refuses it before reading it.
constexpr qint64 kPayloadFileSizeLimit = 1024 * 1024;

// The thirteen entries, each as a file holds it; nullopt for one that is missing (or, for
// a number, no 32-bit integer), and a save leaves such an entry out.
struct PayloadEntries {
    std::optional<QString> unit;   // [Measure] "Unit": "kg" or "lbs"
    std::optional<QString> layout; // [Salon] "Unit": "regular" or "charter"
    // The texts of [Pax] "Pax_all", "Pax_weight" and [Load] "Payload", "TOW", "ZFW",
    // whatever they hold.
    std::optional<QString> paxAll;
    std::optional<QString> paxWeight;
    std::optional<QString> payload;
    std::optional<QString> tow;
    std::optional<QString> zfw;
    // The slider positions.
    std::optional<int> first;
    std::optional<int> business;
    std::optional<int> economy;
    std::optional<int> paxCargo;
    std::optional<int> cargo;
    std::optional<int> fuel;
};

// Reads every entry of the file at `path` before anything else happens (an unreadable
// file reads as empty). A file larger than kPayloadFileSizeLimit, and a name that Windows
// keeps for a device (DeviceNames.h), are refused unread, with an error in the interface
// language.
PayloadEntries ReadPayloadFile(const QString& path);

// Replaces the file at `path` by a payload file of these entries alone, whole or not at
// all. A name that Windows keeps for a device is refused first (DeviceNames.h). A target
// that creating the file would refuse raises the platform's file error
// before anything is written: a read-only file or a folder in its place ("File access
// denied"), a missing folder ("Invalid filename"), a folder without write permission.
// What passes that check may still fail in the write itself, with the write error.
void SavePayloadFile(const QString& path, const PayloadEntries& entries);
