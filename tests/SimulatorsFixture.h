// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "harness/AppFixture.h"

#include <QByteArray>
#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// What the tests of the simulators' search share (tst_simulators, and tst_simulators_posix
// for a Linux user's home with Wine and Steam's Proton): a home of the test's own, laid
// out from a list of entries, and the simulators' folders in it.

// An aircraft's file and a payload file in a simulator's SimObjects folder.
extern const QString kAircraft;
extern const QString kPayload;
// A simulator installed by hand in a Wine prefix, and one in a Proton prefix of the Steam
// that Debian's installer sets up (~/.steam/steam a link to it).
extern const QString kWineSim;
extern const QString kProtonSim;
extern const QString kSteamLink;
// A libraryfolders.vdf listing `libraries`, written as Steam writes it (backslashes
// doubled).
QString Vdf(const QStringList& libraries);
// A Windows Steam client installed in a Wine prefix: one simulator in its own library, one
// in the library it keeps on the prefix's D: drive, which Wine maps to ~/Games.
extern const QString kPrefixSteam;
extern const QString kPrefixSteamSim;
extern const QString kDriveDSim;
extern const QStringList kPrefixSteamHome;
// The text of a UserCfg.opt naming `packages` (a Windows path) as its packages' folder,
// with CR LF line ends.
QString UserCfg(const QString& packages);
// A Proton prefix of each edition of the current simulator (by its Steam game number), and
// where its UserCfg.opt lies in it.
extern const QString kProton2020;
extern const QString kProton2024;
extern const QString kSteamUserCfg2020;
extern const QString kSteamUserCfg2024;
// A simulator that keeps its aircraft in an Aircraft folder rather than in SimObjects.
extern const QString kAircraftSim;
extern const QString kAircraftCfg;

class SimulatorsFixture : public AppFixture {
    Q_OBJECT
protected slots:
    void init();
    void cleanup();

protected:
    QString Home() const { return QFileInfo(home_->path()).canonicalFilePath(); }
    // Each entry a path in the home: "a/b/" a folder, "a/b" an empty file, "a := text" a
    // file with that text in UTF-8 ("a :=utf16 text" in UTF-16 LE with its byte-order
    // mark), "a -> target" a symbolic link; "~" in a target or a text is the home.
    void Build(const QStringList& entries);
    QStringList InHome(const QStringList& paths) const;
    // The side bar of `dialog` as a user and a screen reader meet it: each entry's folder
    // and the name it is shown by, "folder|name".
    static QStringList ShownSideBar(QFileDialog& dialog);

private:
    std::unique_ptr<QTemporaryDir> home_;
    QByteArray oldHome_;
};
