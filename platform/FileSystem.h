// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QtGlobal>

#include <cstdint>
#include <utility>

// The operating system's file calls, at the level the shared file code of platform/ needs
// them: what a file is, open, read, write, flush, lock, name and rename. Internal to
// platform/ (and its tests); each operating system implements all of it in a file of its
// own (FileSystem_posix.cpp, FileSystem_win.cpp), and everything that decides (which
// temporary is stale, what counts as the kept original, when to write in place) stays in
// the shared files above it.
//
// Conventions, for every function here:
// - Paths are the system's bytes as NativePath gives them ('/' between the parts; on
//   Windows UTF-8, turned into UTF-16 inside its own file only).
// - A call that can fail returns 0 or an errno value of <cerrno>: the one error currency
//   of platform/. A system with error codes of its own maps them onto these (a name that
//   is not there ENOENT, a refusal EACCES, a name taken EEXIST, a full disk ENOSPC, a file
//   that another program holds just now EBUSY, anything else EIO). An interrupted call
//   (EINTR) is tried again, never returned; what else to try again is the shared code's
//   choice.
// - ENOTSUP says that this system (or this file system) cannot do it at all; the shared
//   code then takes another way or goes without, as each function says.

// An open file or folder, closed when the handle goes. Opaque to the shared code: only the
// operating system's own file looks at Native() (a descriptor, or a HANDLE as an integer).
class FileHandle {
public:
    static constexpr std::intptr_t kNone = -1;

    FileHandle() = default;
    explicit FileHandle(std::intptr_t native) : native_(native) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : native_(std::exchange(other.native_, kNone)) {}
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            native_ = std::exchange(other.native_, kNone);
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool IsOpen() const { return native_ != kNone; }
    std::intptr_t Native() const { return native_; }
    // Closes it now, so that a failing close is seen; 0 (also when it was not open) or the
    // errno. Either way the handle is closed afterwards.
    int Close();

private:
    std::intptr_t native_ = kNone;
};

// Which file a name or handle reaches: equal for two names of the same file (the device and
// the inode; on Windows the volume's serial number and the file index).
struct FileId {
    quint64 device = 0;
    quint64 index = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

enum class FileKind { Regular, Folder, Link, Other };

struct FileInfo {
    FileKind kind = FileKind::Other;
    qint64 size = 0;
    // Permission bits (07777). Windows: 0444 for a read-only file, else 0666 (0777 for a
    // folder).
    unsigned mode = 0;
    // Owner and group, which the shared code only compares. POSIX: the uid and gid.
    // Windows, whose owners are SIDs: a number for the owner's SID, the same for the same
    // SID within the process, CurrentUser() for the process's user and another for any
    // other owner (a group such as Administrators too); where the owner cannot be read, a
    // number equal to no other (no one's we know); CurrentUser() where the file system
    // keeps no owners (FAT). The group is 0 there.
    quint32 owner = 0;
    quint32 group = 0;
    quint64 links = 1; // names of the file (hard links)
    FileId id;
};

// What the file is: through an open handle; by its name through symbolic links; by its
// name itself (a symbolic link is FileKind::Link).
int InfoOf(const FileHandle& file, FileInfo& info);
int InfoOf(const QByteArray& path, FileInfo& info);
int LinkInfoOf(const QByteArray& path, FileInfo& info);
// When the file (through symbolic links) was last written, in full precision, as a
// Windows FILETIME: 100-nanosecond ticks since 1601-01-01 UTC.
int LastWriteTime(const QByteArray& path, qint64& fileTime);
// The owner that FileInfo::owner gives for files of this process (its effective user).
quint32 CurrentUser();
// Whether files of `owner` are this user's own: CurrentUser(); on Windows also the owner
// the process's new files get, and the Administrators group for one of the administrators
// (the owner of what an elevated administrator made, elevated or not now).
bool OwnedByThisUser(quint32 owner);
// The owner that a test makes a file read as, by the file's full name: an owner's SID as
// text ("S-1-5-21-...") for a file that is to read as that owner's, empty for the file's
// own. Wine gives every file its user, so that only this shows another user's file there.
// Windows only: POSIX tests give files away for real, as root. nullptr restores it.
using OwnerCall = QByteArray (*)(const QByteArray& path);
void SetOwnerCall(OwnerCall call);

enum class Access { Read, Write, ReadWrite, Append };
enum class Creation {
    Existing, // ENOENT when missing
    New,      // EEXIST when the name is taken by anything, a dangling link included
    Either,
};
enum class Links {
    Follow,
    NoFollow, // a symbolic link in the last part is refused (ELOOP)
};
// Opens a file. Never blocks on a FIFO or device in a file's place, never makes it the
// controlling terminal, and the handle is not inherited by programs started later. A new
// file gets `mode` as the system's default permissions let it (the umask); Append writes
// go to the end of the file whatever else writes it. Opened so that it can be renamed or
// removed while open (Windows: FILE_SHARE_DELETE, with FILE_SHARE_READ | FILE_SHARE_WRITE).
int OpenFile(const QByteArray& path, Access access, Creation creation, unsigned mode,
             FileHandle& file, Links links = Links::Follow);
// Opens a folder for FlushFile and TryLock (ENOTDIR when it is none).
int OpenFolder(const QByteArray& path, FileHandle& folder);

// A new file in `folder` that has no name yet, open for reading and writing: a crash leaves
// nothing of it behind. ENOTSUP where the system or the file system has none (Windows
// always): the shared code then makes a named temporary file.
int CreateUnnamedFile(const QByteArray& folder, unsigned mode, FileHandle& file);
// Gives a file of CreateUnnamedFile the name `name`, which must be free (EEXIST).
int NameUnnamedFile(const FileHandle& file, const QByteArray& name);

// Reads up to `size` bytes at `offset` into `buffer`; `done` is 0 at the end of the file.
int ReadSome(const FileHandle& file, qint64 offset, char* buffer, qint64 size, qint64& done);
// Writes up to `size` bytes at `offset` (kAtEnd: at the end, for a file opened to append);
// `done` tells how many went. The caller goes on after a short write.
constexpr qint64 kAtEnd = -1;
int WriteSome(const FileHandle& file, qint64 offset, const char* data, qint64 size, qint64& done);
// Cuts the file to `size` bytes (or makes it that long).
int Truncate(const FileHandle& file, qint64 size);
// Flushes a file's data and size, or a folder's names, to the disk (fsync,
// FlushFileBuffers). 0 also where the system has nothing to flush or writes a folder's
// names through by itself (Windows: after MOVEFILE_WRITE_THROUGH). The shared code calls
// it through SetSyncCall's seam.
int FlushFile(const FileHandle& file);

// Takes the exclusive lock of the whole file without waiting: 0, EWOULDBLOCK while another
// open handle holds it, or another errno where this file cannot be locked (Windows: a
// folder; the shared code then locks a file beside it). Advisory: it keeps out only those
// who ask for it (Windows, whose locks keep out all readers and writers of the bytes
// locked, locks one byte past any content). Released when the handle closes.
int TryLock(const FileHandle& file);

// Sets the permission bits (07777) of an open file, or of a file by its name through
// symbolic links. Windows: the read-only attribute, set when no write bit is left.
int SetMode(const FileHandle& file, unsigned mode);
int SetMode(const QByteArray& path, unsigned mode);
// Gives a file by its name exactly the read-only attribute, or no attribute at all: Windows'
// SetFileAttributesW with FILE_ATTRIBUTE_READONLY or FILE_ATTRIBUTE_NORMAL, which clears
// hidden, system, archive and the rest. ENOTSUP where files have no such attributes
// (POSIX): the shared code then changes permission bits.
int SetPlainAttributes(const QByteArray& path, bool readOnly);
// Gives an open file another owner and group. ENOTSUP where there are no numeric owners
// (asked only for another user's file: the shared code then writes that file in place).
int SetOwner(const FileHandle& file, quint32 owner, quint32 group);

// A file's extended attributes by name (ACLs among them, as system.posix_acl_*). Reading
// gives an empty set, and 0, where the file system or the system has none; a set that
// cannot be read whole is an error. Windows gives what a rename would not carry: the
// hidden and system attributes, the ACL, named streams; setting one succeeds only for an
// ACL that the file has already, and removing only for the attributes.
using Attributes = QMap<QByteArray, QByteArray>;
int ReadAttributes(const FileHandle& file, Attributes& attributes);
int ReadAttributes(const QByteArray& path, Attributes& attributes);
int SetAttribute(const FileHandle& file, const QByteArray& name, const QByteArray& value);
int RemoveAttribute(const FileHandle& file, const QByteArray& name);

// Whether this process may write the file, and may make and remove names in the folder,
// with the rights the write itself will have (the effective ids and capabilities). Where
// that cannot be told beforehand: true, and the write itself fails.
bool MayWrite(const QByteArray& path);
bool MayChangeFolder(const QByteArray& folder);

// The names in a folder, "." and ".." left out.
int ListFolder(const QByteArray& folder, QList<QByteArray>& names);
// Makes one folder (the umask taking from 0777); EEXIST when the name is taken.
int MakeFolder(const QByteArray& path);

// Moves the file `from` to the name `to`, replacing what `to` names, in one step. Windows:
// MoveFileExW with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH, one rename (not
// ReplaceFileW, which Wine does in steps, with a moment when `to` names nothing); EBUSY
// while another program holds the target open without FILE_SHARE_DELETE.
int RenameReplacing(const QByteArray& from, const QByteArray& to);
// Swaps the files of two names in one step (renameat2's RENAME_EXCHANGE); EINVAL, ENOSYS or
// ENOTSUP where it cannot (Windows always): the shared code then renames. Called through
// SetExchangeCall's seam.
int ExchangeNames(const QByteArray& a, const QByteArray& b);
// Gives the file `existing` the name `name` too, never replacing: EEXIST when it is taken.
// Where the file system has no second names (FAT) it may move the file instead, never
// replacing either: the shared code only removes the old name afterwards, if it is there.
int LinkName(const QByteArray& existing, const QByteArray& name);
// Removes a name (of a file, not a folder), whatever the file's permission bits say, as
// unlink does. Windows, whose DeleteFileW refuses a read-only file, clears the read-only
// attribute for the removal and puts it back on the file's other names (hard links).
int RemoveName(const QByteArray& path);

// The target a symbolic link holds, as written in it; EINVAL for a name that is no link.
int ReadLinkTarget(const QByteArray& link, QByteArray& target);
// The current folder, absolute; "." when it cannot be had.
QByteArray CurrentFolder();

// The code of <cerrno> that an error of this system only means, for the messages of
// FileErrors (POSIX: EDQUOT, a quota reached, is ENOSPC); any other value as it is.
int PortableErrno(int errnoValue);
