// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

// The POSIX tools of the fault table, for the tests that only POSIX can run: permission
// bits that bind root too, a second user, a full disk. Built on POSIX only.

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

// A folder name whose bytes are not UTF-8 (FF FE), as ShownPath gives it back.
QString NonUtf8Name();
