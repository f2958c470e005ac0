// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Aircraft of the 2020 and 2024 editions as the tests lay them out, in the shape the
// simulator's SDK documents: a package folder (as in Community/) with manifest.json and
// layout.json, the aircraft under SimObjects/Airplanes/<aircraft>/, its weight in
// flight_model.cfg beside aircraft.cfg, or, for a modular aircraft, in
// common/config/flight_model.cfg with each preset's aircraft.cfg under
// presets/<maker>/<preset>/config/. All of it invented (the Corvale wide-body).

// The line of the flight_model.cfg fixture that a save replaces, and what it becomes for a
// ZFW of 255733 (its comment kept).
extern const QByteArray kFlightModelLine;
QByteArray FlightModelLineFor(const QByteArray& zfw);

// An aircraft.cfg without [WEIGHT_AND_BALANCE], as the 2020/2024 editions keep it.
QByteArray AircraftCfgOfPackage();
// A flight_model.cfg with [WEIGHT_AND_BALANCE], CR LF line ends.
QByteArray FlightModelCfg();

// One entry of layout.json.
struct LayoutRow {
    QString path; // relative to the package's folder, '/' between the parts
    qint64 size = 0;
    qint64 date = 0;
};

// layout.json as the package tool writes it: pretty-printed, CR LF line ends, one entry a
// file in the order given.
QByteArray LayoutOf(const QList<LayoutRow>& rows);
// The rows of these files (path -> bytes): their true sizes, and made-up dates.
QList<LayoutRow> RowsOf(const QMap<QString, QByteArray>& files);
// The rows with the entry of `path` given another size and date.
QList<LayoutRow> WithRow(QList<LayoutRow> rows, const QString& path, qint64 size, qint64 date);

// The files of the two kinds of aircraft (path in the package -> bytes).
QString AircraftFolder(); // SimObjects/Airplanes/Corvale_WB
QMap<QString, QByteArray> AircraftOf2020();
QMap<QString, QByteArray> ModularAircraftOf2024();

// Writes the files under `folder`; when `package`, with manifest.json and a layout.json that
// lists them all (RowsOf). Fails the test when a file cannot be written.
void WritePackage(const QString& folder, const QMap<QString, QByteArray>& files,
                  bool package = true);

// The last write time of a file as a FILETIME, from what Qt reports (milliseconds): the
// time a layout.json entry must hold, to the millisecond.
qint64 FileTimeToTheMillisecond(const QString& path);
