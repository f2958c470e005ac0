// SPDX-License-Identifier: GPL-3.0-or-later
// The file calls of platform/FileSystem.h on Windows: wide names only (never the ANSI code
// page), HANDLEs, FlushFileBuffers, LockFileEx and MoveFileExW.
#include "platform/FileSystem.h"

#include "platform/WideNames.h"

#include <QList>
#include <QString>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace {
HANDLE Handle(const FileHandle& file)
{
    return reinterpret_cast<HANDLE>(file.Native());
}

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

// The errno that a Windows error means, as far as the shared code and the messages of
// FileErrors tell them apart.
int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NOT_READY:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_PARAMETER:
    case ERROR_NEGATIVE_SEEK:
        return EINVAL;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_CANNOT_MAKE:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
        return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_CALL_NOT_IMPLEMENTED:
        return ENOTSUP;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_NOT_LOCKED:
    case ERROR_LOCK_FAILED:
        return ENOLCK;
    default:
        return EIO;
    }
}

int LastError()
{
    return ErrnoOf(::GetLastError());
}

int Checked(BOOL ok)
{
    return ok ? 0 : LastError();
}

DWORD AttributesOf(const std::wstring& name)
{
    return ::GetFileAttributesW(name.c_str());
}

bool IsFolderName(const std::wstring& name)
{
    const DWORD attributes = AttributesOf(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileKind KindOf(DWORD attributes, HANDLE file, bool link)
{
    if (link)
        return FileKind::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileKind::Folder;
    if (file != INVALID_HANDLE_VALUE && ::GetFileType(file) != FILE_TYPE_DISK)
        return FileKind::Other;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return FileKind::Other;
    return FileKind::Regular;
}

// Whether the open name is a symbolic link (or a junction) itself.
bool IsLink(HANDLE file, DWORD attributes)
{
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag))
        return false;
    return tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT;
}

// Windows' owners are SIDs. FileInfo::owner numbers them in the order this process meets
// them, the same number for the same SID: 0 (CurrentUser()) for the process's user.
constexpr char kAdministrators[] = "S-1-5-32-544";

std::atomic<OwnerCall> ownerCall{nullptr};

QByteArray SidText(PSID sid)
{
    LPWSTR text = nullptr;
    if (!sid || !::ConvertSidToStringSidW(sid, &text))
        return QByteArray();
    const QByteArray sidText = QString::fromWCharArray(text).toUtf8();
    ::LocalFree(text);
    return sidText;
}

// What the process's token holds of one kind (TokenUser, TokenOwner, TokenGroups), whole.
std::vector<BYTE> TokenPart(TOKEN_INFORMATION_CLASS part)
{
    HANDLE token = nullptr;
    std::vector<BYTE> data;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return data;
    DWORD size = 0;
    ::GetTokenInformation(token, part, nullptr, 0, &size);
    data.resize(size);
    if (size == 0 || !::GetTokenInformation(token, part, data.data(), size, &size))
        data.clear();
    ::CloseHandle(token);
    return data;
}

QByteArray ProcessUser()
{
    const std::vector<BYTE> user = TokenPart(TokenUser);
    return user.empty() ? QByteArray()
                        : SidText(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
}

// The owner the process's new files get: its user, or for an elevated administrator the
// Administrators group.
QByteArray ProcessDefaultOwner()
{
    const std::vector<BYTE> owner = TokenPart(TokenOwner);
    return owner.empty() ? QByteArray()
                         : SidText(reinterpret_cast<const TOKEN_OWNER*>(owner.data())->Owner);
}

// Whether the process's user is one of the administrators, elevated or not (a token that is
// not elevated holds the group for denying only).
bool UserIsAdministrator()
{
    const std::vector<BYTE> data = TokenPart(TokenGroups);
    if (data.empty())
        return false;
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(data.data());
    for (DWORD i = 0; i < groups->GroupCount; ++i) {
        if (SidText(groups->Groups[i].Sid) == kAdministrators)
            return true;
    }
    return false;
}

// An owner that cannot be read is no one's we know, and equal to no other: each gets a
// number of its own, counted down from the top.
quint32 UnreadableOwner()
{
    static std::atomic<quint32> next{0xFFFFFFFF};
    return next--;
}

quint32 OwnerNumber(const QByteArray& sid)
{
    static const QByteArray user = ProcessUser();
    if (sid == user)
        return 0;
    static std::mutex mutex;
    static QList<QByteArray> others;
    const std::lock_guard<std::mutex> lock(mutex);
    qsizetype at = others.indexOf(sid);
    if (at < 0) {
        at = others.size();
        others.append(sid);
    }
    return quint32(at + 1);
}

// The full name of an open file, with the links on its way resolved, into `name`; 0 or the
// system's error code.
DWORD FinalPath(HANDLE file, std::wstring& name)
{
    name.assign(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(file, name.data(), DWORD(name.size()),
                                               FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= name.size()) {
        name.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(file, name.data(), DWORD(name.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    if (length == 0)
        return ::GetLastError();
    if (length >= name.size())
        return ERROR_FILENAME_EXCED_RANGE;
    name.resize(length);
    return ERROR_SUCCESS;
}

// The full name of an open file, for the owner seam.
QByteArray FinalName(HANDLE file)
{
    std::wstring name;
    return FinalPath(file, name) == ERROR_SUCCESS ? NarrowName(name) : QByteArray();
}

// The owner of an open file as FileInfo::owner numbers it. A handle opened only to look at
// a file may not read its security: it is opened again for that. A file system that keeps
// no owners (FAT) has no other user's files either.
quint32 OwnerOf(HANDLE file)
{
    if (const OwnerCall call = ownerCall.load()) {
        if (const QByteArray sid = call(FinalName(file)); !sid.isEmpty())
            return OwnerNumber(sid);
    }
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD error = ::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                    nullptr, nullptr, nullptr, &descriptor);
    if (error == ERROR_ACCESS_DENIED) {
        const HANDLE again =
            ::ReOpenFile(file, READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         FILE_FLAG_BACKUP_SEMANTICS);
        if (again != INVALID_HANDLE_VALUE) {
            error = ::GetSecurityInfo(again, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                      nullptr, nullptr, nullptr, &descriptor);
            ::CloseHandle(again);
        }
    }
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
        return CurrentUser();
    if (error != ERROR_SUCCESS)
        return UnreadableOwner();
    const QByteArray sid = SidText(owner);
    ::LocalFree(descriptor);
    if (owner == nullptr)
        return CurrentUser();
    return sid.isEmpty() ? UnreadableOwner() : OwnerNumber(sid);
}

int Info(HANDLE file, FileInfo& info, bool mayBeLink)
{
    BY_HANDLE_FILE_INFORMATION data{};
    if (!::GetFileInformationByHandle(file, &data))
        return LastError();
    const bool link = mayBeLink && IsLink(file, data.dwFileAttributes);
    info.kind = KindOf(data.dwFileAttributes, file, link);
    info.size = qint64((quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    if (info.kind == FileKind::Folder)
        info.mode = 0777;
    else
        info.mode = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    info.owner = OwnerOf(file);
    info.group = 0;
    info.links = data.nNumberOfLinks;
    info.id = {data.dwVolumeSerialNumber,
               (quint64(data.nFileIndexHigh) << 32) | data.nFileIndexLow};
    return 0;
}

// Opens a name only to look at it: a folder too, any file whatever its sharing. With the
// right to read its owner where the file's security gives it, else without.
int OpenToLook(const QByteArray& path, bool followLinks, HANDLE& file)
{
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (!followLinks)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const std::wstring name = WideName(path);
    for (const DWORD rights :
         {DWORD(FILE_READ_ATTRIBUTES | READ_CONTROL), DWORD(FILE_READ_ATTRIBUTES)}) {
        file = ::CreateFileW(name.c_str(), rights,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, flags, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return 0;
        if (::GetLastError() != ERROR_ACCESS_DENIED)
            break;
    }
    return LastError();
}

int InfoByName(const QByteArray& path, FileInfo& info, bool followLinks)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    if (const int error = OpenToLook(path, followLinks, file))
        return error;
    const int error = Info(file, info, !followLinks);
    ::CloseHandle(file);
    return error;
}

// A Windows file's read-only attribute stands for "no write bit".
int SetReadOnly(HANDLE file, bool readOnly)
{
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
        return LastError();
    const DWORD old = basic.FileAttributes;
    DWORD now =
        readOnly ? (old | FILE_ATTRIBUTE_READONLY) : (old & ~DWORD(FILE_ATTRIBUTE_READONLY));
    if (now == old)
        return 0;
    // Zero would leave them unchanged: a file without attributes is a normal file.
    basic.FileAttributes = now ? now : FILE_ATTRIBUTE_NORMAL;
    return Checked(::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic));
}

// Whether the file `name` may be replaced now: false, with the error of GetLastError
// (ERROR_SHARING_VIOLATION), while another program holds it open without
// FILE_SHARE_DELETE.
bool MayBeReplaced(const std::wstring& name)
{
    const HANDLE file =
        ::CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

// What a file has beyond its bytes that a rename does not carry to the new file in its
// place, as extended attributes of their own for the shared code (FileReplace.cpp): the
// hidden and system attributes, its ACL (kept only where the new file has the same one,
// as when both inherit it from their folder) and named streams. Where any differs, the
// file is written in place, which keeps them all.
constexpr char kAttributesName[] = "windows.attributes";
constexpr char kAclName[] = "windows.acl";
constexpr char kStreamsName[] = "windows.streams";
constexpr DWORD kUncarriedAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The file's discretionary ACL: whether it is protected from inheritance, then its bytes.
// Empty where the file system keeps none.
int AclOf(HANDLE file, QByteArray& acl)
{
    acl.clear();
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = ::GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                          nullptr, &dacl, nullptr, &descriptor);
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
        return 0;
    if (error != ERROR_SUCCESS)
        return ErrnoOf(error);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    acl.append((control & SE_DACL_PROTECTED) ? 'P' : 'I');
    if (dacl)
        acl.append(reinterpret_cast<const char*>(dacl), dacl->AclSize);
    ::LocalFree(descriptor);
    return 0;
}

// The names of the file's streams beside its content ("::$DATA"), one a line. Empty where
// the file system has none.
int NamedStreamsOf(HANDLE file, QByteArray& streams)
{
    streams.clear();
    std::vector<char> buffer(64 * 1024);
    if (!::GetFileInformationByHandleEx(file, FileStreamInfo, buffer.data(),
                                        DWORD(buffer.size()))) {
        const DWORD error = ::GetLastError();
        return error == ERROR_HANDLE_EOF || error == ERROR_INVALID_PARAMETER ||
                       error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED
                   ? 0
                   : ErrnoOf(error);
    }
    for (std::size_t at = 0;;) {
        const auto* stream = reinterpret_cast<const FILE_STREAM_INFO*>(buffer.data() + at);
        const QString name =
            QString::fromWCharArray(stream->StreamName, qsizetype(stream->StreamNameLength / 2));
        if (name != QLatin1StringView("::$DATA"))
            streams += name.toUtf8() + '\n';
        if (stream->NextEntryOffset == 0)
            return 0;
        at += stream->NextEntryOffset;
    }
}

} // namespace

FileHandle::~FileHandle()
{
    Close();
}

int FileHandle::Close()
{
    if (!IsOpen())
        return 0;
    const HANDLE file = reinterpret_cast<HANDLE>(std::exchange(native_, kNone));
    return Checked(::CloseHandle(file));
}

int InfoOf(const FileHandle& file, FileInfo& info)
{
    return Info(Handle(file), info, false);
}

int InfoOf(const QByteArray& path, FileInfo& info)
{
    return InfoByName(path, info, true);
}

int LinkInfoOf(const QByteArray& path, FileInfo& info)
{
    return InfoByName(path, info, false);
}

int LastWriteTime(const QByteArray& path, qint64& fileTime)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    if (const int error = OpenToLook(path, true, file))
        return error;
    FILETIME written{};
    const int error = ::GetFileTime(file, nullptr, nullptr, &written) ? 0 : LastError();
    ::CloseHandle(file);
    if (error == 0)
        fileTime = qint64((quint64(written.dwHighDateTime) << 32) | written.dwLowDateTime);
    return error;
}

quint32 CurrentUser()
{
    return 0;
}

bool OwnedByThisUser(quint32 owner)
{
    static const quint32 defaultOwner = OwnerNumber(ProcessDefaultOwner());
    static const bool administrator = UserIsAdministrator();
    // Files made elevated belong to the Administrators group: the same user's, elevated or
    // not this time.
    return owner == CurrentUser() || owner == defaultOwner ||
           (administrator && owner == OwnerNumber(kAdministrators));
}

void SetOwnerCall(OwnerCall call)
{
    ownerCall.store(call);
}

int OpenFile(const QByteArray& path, Access access, Creation creation, unsigned mode,
             FileHandle& file, Links links)
{
    file.Close();
    DWORD rights = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    switch (access) {
    case Access::Read:
        rights |= GENERIC_READ;
        break;
    case Access::Write:
    case Access::Append:
        // Appends go to the end by their offset (WriteSome with kAtEnd), and the handle
        // can still cut the file back.
        rights |= GENERIC_WRITE;
        break;
    case Access::ReadWrite:
        rights |= GENERIC_READ | GENERIC_WRITE;
        break;
    }
    DWORD disposition = OPEN_EXISTING;
    if (creation == Creation::New)
        disposition = CREATE_NEW;
    else if (creation == Creation::Either)
        disposition = OPEN_ALWAYS;
    DWORD flags = (mode & 0222) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    if (links == Links::NoFollow)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const std::wstring name = WideName(path);
    // Not inherited: the default security attributes give a handle to no child.
    const HANDLE handle =
        ::CreateFileW(name.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, disposition, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // What POSIX says of a folder opened as a file.
        if (error == ERROR_ACCESS_DENIED && IsFolderName(name))
            return EISDIR;
        return ErrnoOf(error);
    }
    FileHandle opened(reinterpret_cast<std::intptr_t>(handle));
    if (links == Links::NoFollow) {
        BY_HANDLE_FILE_INFORMATION data{};
        if (::GetFileInformationByHandle(handle, &data) && IsLink(handle, data.dwFileAttributes))
            return ELOOP;
    }
    file = std::move(opened);
    return 0;
}

int OpenFolder(const QByteArray& path, FileHandle& folder)
{
    folder.Close();
    const HANDLE handle = ::CreateFileW(
        WideName(path).c_str(), FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    FileHandle opened(reinterpret_cast<std::intptr_t>(handle));
    FileInfo info;
    if (const int error = InfoOf(opened, info))
        return error;
    if (info.kind != FileKind::Folder)
        return ENOTDIR;
    folder = std::move(opened);
    return 0;
}

int CreateUnnamedFile(const QByteArray&, unsigned, FileHandle&)
{
    return ENOTSUP;
}

int NameUnnamedFile(const FileHandle&, const QByteArray&)
{
    return ENOTSUP;
}

int ReadSome(const FileHandle& file, qint64 offset, char* buffer, qint64 size, qint64& done)
{
    done = 0;
    OVERLAPPED at{};
    at.Offset = DWORD(quint64(offset) & 0xFFFFFFFF);
    at.OffsetHigh = DWORD(quint64(offset) >> 32);
    DWORD got = 0;
    const DWORD want = DWORD(std::min<qint64>(size, 1 << 30));
    if (!::ReadFile(Handle(file), buffer, want, &got, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        return LastError();
    }
    done = got;
    return 0;
}

int WriteSome(const FileHandle& file, qint64 offset, const char* data, qint64 size, qint64& done)
{
    done = 0;
    OVERLAPPED at{};
    if (offset == kAtEnd) {
        // Both halves all ones: to the end of the file, whoever else writes it.
        at.Offset = 0xFFFFFFFF;
        at.OffsetHigh = 0xFFFFFFFF;
    } else {
        at.Offset = DWORD(quint64(offset) & 0xFFFFFFFF);
        at.OffsetHigh = DWORD(quint64(offset) >> 32);
    }
    DWORD put = 0;
    const DWORD want = DWORD(std::min<qint64>(size, 1 << 30));
    if (!::WriteFile(Handle(file), data, want, &put, &at))
        return LastError();
    done = put;
    return 0;
}

int Truncate(const FileHandle& file, qint64 size)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    return Checked(::SetFileInformationByHandle(Handle(file), FileEndOfFileInfo, &end, sizeof end));
}

int FlushFile(const FileHandle& file)
{
    FileInfo info;
    // A folder's names are written through by the moves themselves (MOVEFILE_WRITE_THROUGH).
    if (InfoOf(file, info) == 0 && info.kind == FileKind::Folder)
        return 0;
    return Checked(::FlushFileBuffers(Handle(file)));
}

int TryLock(const FileHandle& file)
{
    FileInfo info;
    if (InfoOf(file, info) == 0 && info.kind == FileKind::Folder)
        return ENOTSUP;
    // Windows' locks are mandatory: one on the content would keep the simulator from reading
    // a file just renamed into place while our handle is still open. The lock is taken on
    // one byte at the far end of the largest file instead, where nobody reads or writes.
    OVERLAPPED farEnd{};
    farEnd.Offset = MAXDWORD;
    farEnd.OffsetHigh = 0x7FFFFFFF;
    if (::LockFileEx(Handle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &farEnd))
        return 0;
    const DWORD error = ::GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EWOULDBLOCK
                                                                      : ErrnoOf(error);
}

int SetMode(const FileHandle& file, unsigned mode)
{
    return SetReadOnly(Handle(file), (mode & 0222) == 0);
}

int SetMode(const QByteArray& path, unsigned mode)
{
    const std::wstring name = WideName(path);
    const DWORD old = AttributesOf(name);
    if (old == INVALID_FILE_ATTRIBUTES)
        return LastError();
    const DWORD now =
        (mode & 0222) ? (old & ~DWORD(FILE_ATTRIBUTE_READONLY)) : (old | FILE_ATTRIBUTE_READONLY);
    if (now == old)
        return 0;
    return Checked(::SetFileAttributesW(name.c_str(), now ? now : FILE_ATTRIBUTE_NORMAL));
}

int SetPlainAttributes(const QByteArray& path, bool readOnly)
{
    return Checked(::SetFileAttributesW(WideName(path).c_str(), readOnly ? FILE_ATTRIBUTE_READONLY
                                                                         : FILE_ATTRIBUTE_NORMAL));
}

int SetOwner(const FileHandle&, quint32, quint32)
{
    return ENOTSUP;
}

int ReadAttributes(const FileHandle& file, Attributes& attributes)
{
    attributes.clear();
    const HANDLE handle = Handle(file);
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return LastError();
    if (const DWORD kept = basic.FileAttributes & kUncarriedAttributes)
        attributes.insert(kAttributesName, QByteArray::number(quint32(kept), 16));
    QByteArray acl;
    if (const int error = AclOf(handle, acl))
        return error;
    if (!acl.isEmpty())
        attributes.insert(kAclName, acl);
    QByteArray streams;
    if (const int error = NamedStreamsOf(handle, streams))
        return error;
    if (!streams.isEmpty())
        attributes.insert(kStreamsName, streams);
    return 0;
}

int ReadAttributes(const QByteArray& path, Attributes& attributes)
{
    attributes.clear();
    // Reading the ACL takes READ_CONTROL, which no sharing mode of another program keeps out.
    const HANDLE handle =
        ::CreateFileW(WideName(path).c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    const FileHandle file(reinterpret_cast<std::intptr_t>(handle));
    return ReadAttributes(file, attributes);
}

int SetAttribute(const FileHandle& file, const QByteArray& name, const QByteArray& value)
{
    // Only an ACL that the new file has already is kept: the rename carries nothing else.
    QByteArray acl;
    if (name == kAclName && AclOf(Handle(file), acl) == 0 && acl == value)
        return 0;
    return ENOTSUP;
}

int RemoveAttribute(const FileHandle& file, const QByteArray& name)
{
    // Wine shows a file whose name begins with a dot, as a temporary file's does, as hidden.
    if (name != kAttributesName)
        return ENOTSUP;
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(Handle(file), FileBasicInfo, &basic, sizeof basic))
        return LastError();
    basic.FileAttributes &= ~kUncarriedAttributes;
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return Checked(::SetFileInformationByHandle(Handle(file), FileBasicInfo, &basic, sizeof basic));
}

bool MayWrite(const QByteArray& path)
{
    const std::wstring name = WideName(path);
    const DWORD attributes = AttributesOf(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // The ACL speaks when the file is opened for writing; opening it changes nothing. A
    // file that someone else holds just now may still be writable a moment later.
    const HANDLE file = ::CreateFileW(name.c_str(), FILE_WRITE_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() != ERROR_ACCESS_DENIED;
    ::CloseHandle(file);
    return true;
}

bool MayChangeFolder(const QByteArray&)
{
    // Told only by trying: the creation of the temporary file is the test.
    return true;
}

int ListFolder(const QByteArray& folder, QList<QByteArray>& names)
{
    names.clear();
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = WideName(folder + "/*");
    const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoOf(error);
    }
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        if (name != QLatin1StringView(".") && name != QLatin1StringView(".."))
            names.append(name.toUtf8());
    } while (::FindNextFileW(find, &entry));
    const DWORD error = ::GetLastError();
    ::FindClose(find);
    return error == ERROR_NO_MORE_FILES ? 0 : ErrnoOf(error);
}

int MakeFolder(const QByteArray& path)
{
    return Checked(::CreateDirectoryW(WideName(path).c_str(), nullptr));
}

int RenameReplacing(const QByteArray& from, const QByteArray& to)
{
    const std::wstring source = WideName(from);
    const std::wstring target = WideName(to);
    // One rename that replaces the target, never a moment without a file under its name.
    // Whether another program holds the target without letting it be renamed over is asked
    // first: MoveFileExW says only "access denied" then, as it does for a file we may not
    // replace at all.
    if (AttributesOf(target) != INVALID_FILE_ATTRIBUTES && !MayBeReplaced(target)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return ErrnoOf(error);
    }
    return Checked(::MoveFileExW(source.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

int ExchangeNames(const QByteArray&, const QByteArray&)
{
    return ENOTSUP;
}

int LinkName(const QByteArray& existing, const QByteArray& name)
{
    const std::wstring from = WideName(existing);
    const std::wstring to = WideName(name);
    if (::CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
        return 0;
    const DWORD error = ::GetLastError();
    if (error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION)
        return ErrnoOf(error);
    // A file system without hard links (FAT): the file moves to the name instead, which
    // never replaces one either.
    return Checked(::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH));
}

int RemoveName(const QByteArray& path)
{
    const std::wstring name = WideName(path);
    if (::DeleteFileW(name.c_str()))
        return 0;
    const DWORD error = ::GetLastError();
    const DWORD attributes = AttributesOf(name);
    if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY) || !(attributes & FILE_ATTRIBUTE_READONLY))
        return ErrnoOf(error);
    // DeleteFileW refuses a read-only file, where unlink asks only the folder. The
    // attribute belongs to the file, not to the name: it is cleared for the removal and put
    // back through a handle, for the names the file keeps (the kept original, of which a
    // temporary name is a second link). Wine opens a read-only file for no change of its
    // attributes: the handle comes after the attribute is cleared.
    const DWORD writable = attributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
    if (!::SetFileAttributesW(name.c_str(), writable ? writable : FILE_ATTRIBUTE_NORMAL))
        return ErrnoOf(error);
    const HANDLE file =
        ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ::SetFileAttributesW(name.c_str(), attributes);
        return ErrnoOf(error);
    }
    const int result = Checked(::DeleteFileW(name.c_str()));
    static_cast<void>(SetReadOnly(file, true));
    ::CloseHandle(file);
    return result;
}

int ReadLinkTarget(const QByteArray& link, QByteArray& target)
{
    FileInfo info;
    if (const int error = LinkInfoOf(link, info))
        return error;
    if (info.kind != FileKind::Link)
        return EINVAL;
    // The final file the link leads to, as an absolute path: one step to the end.
    const HANDLE file = ::CreateFileW(WideName(link).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastError();
    std::wstring name;
    const DWORD error = FinalPath(file, name);
    ::CloseHandle(file);
    if (error != ERROR_SUCCESS)
        return ErrnoOf(error);
    target = NarrowName(name);
    return 0;
}

QByteArray CurrentFolder()
{
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring name(size, L'\0');
    const DWORD length = size ? ::GetCurrentDirectoryW(size, name.data()) : 0;
    if (length == 0 || length >= size)
        return ".";
    name.resize(length);
    return NarrowName(name);
}

int PortableErrno(int errnoValue)
{
    return errnoValue;
}
