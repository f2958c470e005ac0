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
// disk for a new file (room for 8 bytes).
QList<FileFault> MoreFileFaults();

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
