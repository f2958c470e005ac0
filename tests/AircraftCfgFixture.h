// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "harness/AppFixture.h"

#include <QByteArray>
#include <QString>

// What the tests of the AirCraft.cfg update share (tst_aircraftcfg, and
// tst_aircraftcfg_posix for what only POSIX can arrange): the aircraft's file in its
// folder of a simulator, its fixture, and the user's steps.

extern const QString kRussianSaved;
extern const QString kEnglishSaved;
// The line of the fixture that an update replaces.
extern const QByteArray kOldLine;

// The aircraft's file as the tests start from it (tests/data/AirCraft.cfg).
QByteArray Fixture();
// `bytes` with the one `from` in it replaced by `to`.
QByteArray Replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to);
// Sets the file's permission bits (the read-only attribute on Windows).
void SetMode(const QString& path, unsigned mode);
// The save button's handler, run as a user's click runs it.
void Save();
// A settings file that holds `path` as the chosen AirCraft.cfg.
QByteArray SettingsWithPath(const QString& path);

class AircraftCfgFixture : public AppFixture {
    Q_OBJECT
protected slots:
    void init();

protected:
    // The user types the file's name into the open dialog and confirms it.
    void Choose(const QString& path);
    // Makes the chosen path a symbolic link to a file in another folder, and returns that
    // file.
    QString LinkToStoredFile();
    // Saves the ZFW through the button: the file behind the chosen path holds it, with the
    // mode `readOnly`.
    void SaveZfw(const char* zfw, const QString& real, unsigned readOnly = 0444);

    QString cfg_; // the aircraft's file, in its simulator's folder under the working folder
};
