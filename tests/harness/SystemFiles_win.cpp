// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/SystemFiles.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <QDir>
#include <QProcessEnvironment>

#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

namespace {
std::wstring Wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The suffix of the names that read as the Administrators group's (OwnedByAdministrators).
QByteArray administratorsSuffix;

QByteArray AdministratorsOwner(const QByteArray& path)
{
    return path.endsWith(administratorsSuffix) ? QByteArray("S-1-5-32-544") : QByteArray();
}

bool InAdministrators()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
    std::vector<BYTE> data(size);
    bool member = false;
    PSID administrators = nullptr;
    if (size && ::GetTokenInformation(token, TokenGroups, data.data(), size, &size) &&
        ::ConvertStringSidToSidW(L"S-1-5-32-544", &administrators)) {
        const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(data.data());
        for (DWORD i = 0; i < groups->GroupCount; ++i)
            member = member || ::EqualSid(groups->Groups[i].Sid, administrators);
    }
    ::LocalFree(administrators);
    ::CloseHandle(token);
    return member;
}

HANDLE Look(const QString& path)
{
    return ::CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
} // namespace

void SetConfigFolder(const QByteArray& folder)
{
    // qputenv would pass the name through the ANSI code page.
    const std::wstring wide = Wide(QString::fromUtf8(folder));
    if (::_wputenv_s(L"APPDATA", wide.c_str()) != 0)
        qFatal("cannot set APPDATA");
}

void SetConfigFolder(QProcessEnvironment& environment, const QString& folder)
{
    environment.insert(QStringLiteral("APPDATA"), QDir::toNativeSeparators(folder));
}

unsigned ModeOf(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    const unsigned all = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0777 : 0666;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? all & ~0222u : all;
}

bool SetModeOf(const QString& path, unsigned mode)
{
    const std::wstring name = Wide(path);
    const DWORD old = ::GetFileAttributesW(name.c_str());
    if (old == INVALID_FILE_ATTRIBUTES)
        return false;
    DWORD now =
        (mode & 0222) ? old & ~DWORD(FILE_ATTRIBUTE_READONLY) : old | FILE_ATTRIBUTE_READONLY;
    return ::SetFileAttributesW(name.c_str(), now ? now : FILE_ATTRIBUTE_NORMAL);
}

unsigned AsKept(unsigned mode)
{
    return (mode & 0222) ? 0666 : 0444;
}

quint64 FileNumberOf(const QString& path)
{
    const HANDLE file = Look(path);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    return (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

bool MakeHardLink(const QString& existing, const QString& link)
{
    return ::CreateHardLinkW(Wide(link).c_str(), Wide(existing).c_str(), nullptr);
}

bool CaseSensitiveNames()
{
    return false;
}

bool DeviceNamesReserved()
{
    return true;
}

bool TildeNamesTheHome()
{
    return false;
}

bool FoldersCanBeLocked()
{
    return false;
}

bool SymbolicLinks()
{
    return false;
}

bool Fifos()
{
    return false;
}

bool MakeFifo(const QString&)
{
    return false;
}

struct PermissionBits::Dropped {};

PermissionBits::PermissionBits() = default;

PermissionBits::~PermissionBits() = default;

bool PermissionBits::Bind() const
{
    return false;
}

// Another copy of the program takes the lock as this one does.
struct HeldLock::File {
    FileHandle handle;
};

HeldLock::HeldLock(const QString& path) : file_(std::make_unique<File>())
{
    held_ = OpenFile(NativePath(path), Access::Read, Creation::Existing, 0, file_->handle) == 0 &&
            TryLock(file_->handle) == 0;
}

HeldLock::~HeldLock() = default;

bool MakeHiddenSystemFile(const QString& path)
{
    const std::wstring name = Wide(path);
    const DWORD old = ::GetFileAttributesW(name.c_str());
    return old != INVALID_FILE_ATTRIBUTES &&
           ::SetFileAttributesW(name.c_str(), (old & ~DWORD(FILE_ATTRIBUTE_NORMAL)) |
                                                  FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

QByteArray OtherAttributesOf(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    QByteArray letters;
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return "(missing)";
    if (attributes & FILE_ATTRIBUTE_HIDDEN)
        letters += 'H';
    if (attributes & FILE_ATTRIBUTE_SYSTEM)
        letters += 'S';
    return letters;
}

OwnedByAdministrators::OwnedByAdministrators(const QByteArray& suffix)
{
    if (!InAdministrators())
        return;
    administratorsSuffix = suffix;
    SetOwnerCall(AdministratorsOwner);
    active_ = true;
}

OwnedByAdministrators::~OwnedByAdministrators()
{
    if (active_)
        SetOwnerCall(nullptr);
}
