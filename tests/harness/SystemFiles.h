// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QProcessEnvironment;

// What the tests ask of the operating system, asked the same way on both systems: each
// has its own file (SystemFiles_posix.cpp, SystemFiles_win.cpp).

// Makes `folder` (the system's bytes, as NativePath gives them) the folder that stands for
// the Windows directory, for this process and the programs it starts: $XDG_CONFIG_HOME on
// POSIX, %APPDATA% on Windows (set through the wide environment, so that any name works).
void SetConfigFolder(const QByteArray& folder);
// The same in the environment of a program to start.
void SetConfigFolder(QProcessEnvironment& environment, const QString& folder);

// A file's permission bits (07777) as the system keeps them: all of them on POSIX; on
// Windows 0444 for a file with the read-only attribute, else 0666 (0555 and 0777 for a
// folder). 0 when the file cannot be looked at.
unsigned ModeOf(const QString& path);
// Sets them (Windows: the read-only attribute, when no write bit is left); false when the
// system refuses.
bool SetModeOf(const QString& path, unsigned mode);
// What ModeOf gives for a file after SetModeOf(mode): on Windows only read-only or not.
unsigned AsKept(unsigned mode);

// Which file a path reaches (the inode; on Windows the file index): the same number after
// a write in place, another after a replacement by rename.
quint64 FileNumberOf(const QString& path);

// Gives the file `existing` the second name `link` (a hard link); false when the file
// system has none.
bool MakeHardLink(const QString& existing, const QString& link);

// Whether file names tell letter case apart (POSIX), or name one file in any case
// (Windows).
bool CaseSensitiveNames();
// Whether the system keeps names for its devices that no file of the program may have
// (Windows: CON, NUL, COM1, ...; IsDeviceName of platform/Paths.h).
bool DeviceNamesReserved();
// Whether a name typed into a file dialog as "~/..." is in the home folder, as Qt's dialog
// takes it on POSIX; Windows has no such name.
bool TildeNamesTheHome();

// Whether a folder can be locked (POSIX: flock). Where it cannot (Windows), a save of the
// settings locks a file beside them, ".<name>.lock", which stays.
bool FoldersCanBeLocked();

// Whether the tests can make symbolic links: POSIX; Windows makes them only with a
// privilege, and Wine 8's CreateSymbolicLinkW makes none.
bool SymbolicLinks();

// Whether the system has FIFOs in its file systems (POSIX; not Windows), and makes one at
// `path`.
bool Fifos();
bool MakeFifo(const QString& path);

// While alive, permission bits bind this thread as they bind a user without privileges
// (POSIX: root's file capabilities are dropped). Bind() tells whether a file without a
// permission is then refused it: never on Windows, whose files have no permission bits
// (the read-only attribute is all of their own).
class PermissionBits {
public:
    PermissionBits();
    ~PermissionBits();
    PermissionBits(const PermissionBits&) = delete;
    PermissionBits& operator=(const PermissionBits&) = delete;
    bool Bind() const;

private:
    struct Dropped;
    std::unique_ptr<Dropped> dropped_;
};

// Gives the file the hidden and system attributes, as an add-on's installer may leave an
// aircraft's file (Windows); false on POSIX, whose files have none.
bool MakeHiddenSystemFile(const QString& path);
// The letters of the file's hidden (H) and system (S) attributes (Windows; not the archive
// attribute, which Wine gives every file); empty when it has neither, always on POSIX.
QByteArray OtherAttributesOf(const QString& path);

// While alive, files whose name ends in `suffix` read as the Administrators group's, as
// what an elevated administrator made does (Windows, through the owner seam of platform/).
// Active() is false where that cannot be: on POSIX, which has no such owner, and for a
// user who is none of the administrators.
class OwnedByAdministrators {
public:
    explicit OwnedByAdministrators(const QByteArray& suffix);
    ~OwnedByAdministrators();
    OwnedByAdministrators(const OwnedByAdministrators&) = delete;
    OwnedByAdministrators& operator=(const OwnedByAdministrators&) = delete;
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

// While alive, holds the lock that a running save holds on its temporary file, as another
// copy of the program saving at this moment would: the file at `path` is in use.
class HeldLock {
public:
    explicit HeldLock(const QString& path);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Held() const { return held_; }

private:
    struct File;
    std::unique_ptr<File> file_;
    bool held_ = false;
};
