// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Where an aircraft keeps its weight, and the package it belongs to, on disk. Paths are the
// system's bytes (NativePath); names match without regard to ASCII case, as the simulator,
// a Windows program, takes them.

// The file that holds the aircraft's [WEIGHT_AND_BALANCE], for the file the user chose:
// - the chosen file, when it has the section;
// - else, when the chosen file is an aircraft.cfg, the aircraft's flight_model.cfg with the
//   section: beside it, else in common/config/ of the nearest folder above it that holds
//   one (up to the package's root; outside a package, up to the aircraft's folder of a
//   modular aircraft, four folders above the chosen file's);
// - else the chosen file, which gets the section added.
QByteArray WeightAndBalanceFile(const QByteArray& chosen);

// The package that `file` lies in: the nearest folder above it that holds layout.json (of
// any kind: one that cannot be read is refused by the write) with manifest.json beside it.
// Empty when there is none.
struct AircraftPackage {
    QByteArray root;   // the package's folder; empty: no package
    QByteArray layout; // its layout.json, as the folder spells it
};
AircraftPackage PackageOf(const QByteArray& file);

// The path of `file` in the package, as layout.json lists it: relative to the package's
// folder, "/" between the parts. `file` lies under `package.root`.
QString PathInPackage(const AircraftPackage& package, const QByteArray& file);
