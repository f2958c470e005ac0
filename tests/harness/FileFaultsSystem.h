// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "harness/FileFaults.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Between the shared part of the fault table (FileFaults.cpp) and each system's own
// (FileFaults_posix.cpp, FileFaults_win.cpp). Internal to the harness.

// The rows both systems have, for their tables: a new file in a missing folder; the name
// taken by a folder; a failing flush; a failing folder flush.
FileFault MissingFolderFault();
FileFault NameTakenByFolderFault();
FileFault FailingSyncFault();
FileFault FailingFolderFlushFault();

// The folder that holds `file`.
QString FolderOfFile(const QString& file);

// Writes a small aircraft file at `copy`, as someone else's copy of the original would be;
// a test that cannot write it stops.
void PlantCopy(const QString& copy);

// Each system's own.

// Why permission bits (POSIX, with root's file capabilities dropped) or the read-only
// attribute (Windows) do not bind this process; empty when they do.
QString WhyPermissionsDoNotBind();

// The conditions an arranged fault's action runs under, for as long as the object lives:
// permission bits binding, the disk limit, the second user.
class FaultConditions {
public:
    virtual ~FaultConditions() = default;
    // Why the conditions could not be had (the action then does not run); empty when
    // they are in place.
    virtual QString Refusal() const = 0;
};
std::unique_ptr<FaultConditions> EnterConditions(const ArrangedFault& arranged);

// One entry of FolderSnapshot: "folder", "file" or "other" with its permission bits or
// attributes, a file's content after them; "link to" and the target for a symbolic link.
QByteArray SnapshotEntry(const QString& path);
