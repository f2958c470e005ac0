// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <functional>
#include <signal.h>
#include <sys/resource.h>

// While alive, permission bits bind the calling thread even when it runs as root (as CI
// does): CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER leave its effective
// capability set and come back on destruction (the permitted set keeps them). Does
// nothing for other users, whom the bits bind anyway.
class DacOverrideDropped {
public:
    DacOverrideDropped();
    ~DacOverrideDropped();
    DacOverrideDropped(const DacOverrideDropped&) = delete;
    DacOverrideDropped& operator=(const DacOverrideDropped&) = delete;

private:
    unsigned dropped_ = 0; // the capability bits taken away
};

// While alive, the calling thread reaches files as the given user and group (its file
// system ids), without root's file capabilities, as a second user would. Only root can
// do this: Active() tells whether it took.
class ActingAs {
public:
    ActingAs(uid_t user, gid_t group);
    ~ActingAs();
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

// Whether permission bits stop the calling thread now: a file without write permission
// cannot be opened for writing.
bool PermissionsEnforced();

// While alive, the disk is full from `maxFileSize` bytes on: no file of the process can
// grow beyond it (RLIMIT_FSIZE, with SIGXFSZ ignored, so writes fail with EFBIG).
class DiskFull {
public:
    explicit DiskFull(qint64 maxFileSize);
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    struct rlimit oldLimit_ {};
    struct sigaction oldAction_ {};
};

// A fault put in place by FileFault::arrange.
struct ArrangedFault {
    QString path;               // the path the action is to write; empty: cannot be arranged
    std::function<void()> undo; // takes the fault away again
    qint64 maxFileSize = -1;    // >= 0: the action runs under DiskFull(maxFileSize)
    // >= 0: the action runs as this user and group (ActingAs), as the fault's other user.
    int actAsUser = -1;
    int actAsGroup = -1;
};

// One way a file write can fail. Every file feature checks the same promise under each:
// the old content intact byte for byte, the error raised or shown, the program still
// working once the fault is gone.
struct FileFault {
    QString name;
    // Puts the fault in place around `file`, an existing file holding its old content, in
    // a folder of its own (a QTemporaryDir). Runs with full privileges, as does undo.
    std::function<ArrangedFault(const QString& file)> arrange;
    // The fault is made of permission bits: it can be arranged only where they bind.
    bool needsPermissions = false;
    // The action writes the file's own path, so a feature whose file name is fixed (the
    // settings file) can take the fault too.
    bool keepsPath = false;
};
Q_DECLARE_METATYPE(FileFault)

// The faults every file write must survive: a read-only file; a new file in a folder
// without write permission; a new file in a missing folder; a full disk (room for 8
// bytes beyond the old file's size, so the action must write more); the name taken by
// a folder; a file that cannot be read (no read permission), so not read whole; a
// symbolic link in the file's place to the file made read-only.
QList<FileFault> StandardFileFaults();

// Faults a feature may add to the standard ones: a read-only file in a folder without
// write permission; a read-only file of another owner (arranged only by root, which can
// give a file away); a symbolic link in the file's place that points to itself; a full
// disk for a new file (room for 8 bytes); a failing flush (every fsync fails with
// ENOSPC, as on storage that reports a full volume only then); a failing folder flush
// (the flush of a folder fails with EIO, after a rename into it).
QList<FileFault> MoreFileFaults();

class FileHandle;
// A sync call for SetSyncCall that fails a folder's flush with EIO and flushes files.
int FailingFolderSync(const FileHandle& file);

// A replacement that must keep what a file is beyond its bytes. The action's write must
// succeed and leave IdentityOf() as it was: a hard link (two links); a user extended
// attribute; a POSIX ACL; another owner's group-writable file (mode 0664) in a folder
// open to all, written by a second user of the group. Arranged only where the file
// system (or, for the second user, root) allows.
QList<FileFault> KeptIdentityFaults();

// Owner, group, mode, link count and every extended attribute (ACL included) of a file.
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

// A folder name whose bytes are not UTF-8 (FF FE), as ShownPath gives it back.
QString NonUtf8Name();

// Adds the column "fault" (FileFault) and one row per fault, named after it.
void AddFaultRows(const QList<FileFault>& faults = StandardFileFaults());

// Arranges the fault around `file`, runs action(path) with permission bits binding (and
// under the fault's disk limit), then undoes the fault, also when the action throws.
// Check results after it returns, not inside the action. Returns false, with the test
// marked skipped, when the fault cannot be arranged here: the test function then returns.
[[nodiscard]] bool RunUnderFault(const FileFault& fault, const QString& file,
                                 const std::function<void(const QString& path)>& action);

// Every entry under `folder` (relative path -> kind, permission bits and content), to
// show that a failed write changed nothing and left no temporary file behind.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder);

// The message of the AppError the action raises, or an empty string when it raises none.
QString RaisedMessage(const std::function<void()>& action);
