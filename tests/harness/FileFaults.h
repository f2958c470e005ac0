// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <functional>

// A fault put in place by FileFault::arrange.
struct ArrangedFault {
    QString path;               // the path the action is to write; empty: cannot be arranged
    std::function<void()> undo; // takes the fault away again
    qint64 maxFileSize = -1;    // >= 0: the action runs under DiskFull(maxFileSize)
    // >= 0: the action runs as this user and group (ActingAs), as the fault's other user.
    int actAsUser = -1;
    int actAsGroup = -1;
    // Why the fault cannot be arranged here (with an empty path); empty: no reason known.
    QString cannot = {};
    // The fault is a seam of this process (a call put in place): a program that the test
    // starts does not meet it.
    bool thisProcessOnly = false;
};

// One way a file write can fail. Every file feature checks the same promise under each:
// the old content intact byte for byte, the error raised or shown, the program still
// working once the fault is gone.
struct FileFault {
    QString name;
    // Puts the fault in place around `file`, an existing file holding its old content, in
    // a folder of its own (a QTemporaryDir). Runs with full privileges, as does undo.
    std::function<ArrangedFault(const QString& file)> arrange;
    // The fault is made of permission bits (on Windows, the read-only attribute): it can be
    // arranged only where they bind.
    bool needsPermissions = false;
    // The action writes the file's own path, so a feature whose file name is fixed (the
    // settings file) can take the fault too.
    bool keepsPath = false;
};
Q_DECLARE_METATYPE(FileFault)

// The faults every file write must survive, each system's own (FileFaults_posix.cpp,
// FileFaults_win.cpp). Both have a new file in a missing folder and the name taken by a
// folder.
//
// POSIX: a read-only file; a new file in a folder without write permission; a full disk
// (room for 8 bytes beyond the old file's size, so the action must write more); a file
// that cannot be read (no read permission), so not read whole; a symbolic link in the
// file's place to the file made read-only.
//
// Windows: a read-only file (FILE_ATTRIBUTE_READONLY); a new file in a read-only folder
// (its access list lets its users read it, not write it), where that stops a new file; the
// file held open by another program without
// FILE_SHARE_DELETE, as the simulator or an editor holds it (a replacement is tried again
// for a moment, then fails).
QList<FileFault> StandardFileFaults();

// Faults a feature may add to the standard ones. Both systems: a failing flush (every
// flush fails with ENOSPC, as on storage that reports a full volume only then).
//
// POSIX: a read-only file in a folder without write permission; a read-only file of
// another owner (arranged only by root, which can give a file away); a symbolic link in
// the file's place that points to itself; a full disk for a new file (room for 8 bytes);
// a failing folder flush (the flush of a folder fails with EIO, after a rename into it).
//
// Windows: the file held open by another program that shares reading and writing, but
// not deleting (an editor).
QList<FileFault> MoreFileFaults();

// A file under the name of a copy that a feature keeps beside the file (`file` + `suffix`)
// which the program did not make. Both: another user's, "copy of the original planted by
// another user" (POSIX: arranged only by root, which can give a file away; Windows: made to
// read as another user's through the owner seam of platform/, since Wine gives every file
// its user). POSIX: a symbolic link to a file of the system, "link in the copy's place"
// (Windows users make no symbolic links).
QList<FileFault> PlantedCopyFaults(const QString& suffix);

// Writes a file of the test's own whole while a fault may fill the disk (POSIX: with the
// file size limit lifted for the moment).
void WriteBeyondDiskLimit(const QString& path, const QByteArray& content);

class FileHandle;
// A sync call for SetSyncCall that fails a folder's flush with EIO and flushes files.
int FailingFolderSync(const FileHandle& file);

// A replacement that must keep what a file is beyond its bytes. The action's write must
// succeed and leave IdentityOf() as it was. Arranged only where the file system (or, for
// the second user, root) allows.
//
// POSIX: a hard link (two links); a user extended attribute; a POSIX ACL; another owner's
// group-writable file (mode 0664) in a folder open to all, written by a second user of the
// group.
//
// Windows: a hard link; the hidden attribute; a file in a folder with a Cyrillic name,
// under the ANSI code page 1252, which has no Cyrillic letters: only the wide calls reach
// it.
QList<FileFault> KeptIdentityFaults();

// What the system keeps of a file beyond its bytes: POSIX owner, group, mode, link count
// and every extended attribute (ACL included); Windows its attributes and link count.
QByteArray IdentityOf(const QString& path);

// Hand-edited files: `make` turns CR LF text into a file of that kind whose size limit
// is `sizeLimit`. Only a kept one is read and edited as the text; the others read as
// empty and refuse every edit: UTF-16 in either byte order, lines ended by lone CRs,
// a file over its size limit.
struct HandEditedFile {
    QString name;
    std::function<QByteArray(const QByteArray& text, qint64 sizeLimit)> make;
    bool kept = false;
};
Q_DECLARE_METATYPE(HandEditedFile)
QList<HandEditedFile> HandEditedFiles();
// Adds the column "kind" (HandEditedFile) and one row per kind, named after it.
void AddHandEditedRows();

// Adds the column "fault" (FileFault) and one row per fault, named after it.
void AddFaultRows(const QList<FileFault>& faults = StandardFileFaults());

// Arranges the fault around `file`, runs action(path) with permission bits binding (and
// under the fault's disk limit), then undoes the fault, also when the action throws.
// Check results after it returns, not inside the action. Returns false, with the test
// marked skipped, when the fault cannot be arranged here: the test function then returns.
[[nodiscard]] bool RunUnderFault(const FileFault& fault, const QString& file,
                                 const std::function<void(const QString& path)>& action);

// Every entry under `folder` (relative path -> kind, permission bits or attributes, and
// content), to show that a failed write changed nothing and left no temporary file behind.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder);

// A file's bytes, "(unreadable)" when it cannot be read; and a file written with them,
// which fails the test when it cannot be.
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// The message of the AppError the action raises, or an empty string when it raises none.
QString RaisedMessage(const std::function<void()>& action);
