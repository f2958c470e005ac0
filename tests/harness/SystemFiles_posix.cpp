// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/SystemFiles.h"

#include "harness/FileFaults_posix.h"
#include "platform/Paths.h"

#include <QProcessEnvironment>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

void SetConfigFolder(const QByteArray& folder)
{
    qputenv("XDG_CONFIG_HOME", folder);
}

void SetConfigFolder(QProcessEnvironment& environment, const QString& folder)
{
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
}

unsigned ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(NativePath(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool SetModeOf(const QString& path, unsigned mode)
{
    return ::chmod(NativePath(path).constData(), mode_t(mode)) == 0;
}

unsigned AsKept(unsigned mode)
{
    return mode;
}

quint64 FileNumberOf(const QString& path)
{
    struct stat st {};
    ::stat(NativePath(path).constData(), &st);
    return st.st_ino;
}

bool MakeHardLink(const QString& existing, const QString& link)
{
    return ::link(NativePath(existing).constData(), NativePath(link).constData()) == 0;
}

bool CaseSensitiveNames()
{
    return true;
}

bool DeviceNamesReserved()
{
    return false;
}

bool TildeNamesTheHome()
{
    return true;
}

bool FoldersCanBeLocked()
{
    return true;
}

bool SymbolicLinks()
{
    return true;
}

bool Fifos()
{
    return true;
}

bool MakeFifo(const QString& path)
{
    return ::mkfifo(NativePath(path).constData(), 0644) == 0;
}

struct PermissionBits::Dropped {
    DacOverrideDropped dropped;
};

PermissionBits::PermissionBits() : dropped_(std::make_unique<Dropped>()) {}

PermissionBits::~PermissionBits() = default;

bool PermissionBits::Bind() const
{
    return PermissionsEnforced();
}

struct HeldLock::File {
    int fd = -1;
};

HeldLock::HeldLock(const QString& path) : file_(std::make_unique<File>())
{
    file_->fd = ::open(NativePath(path).constData(), O_RDONLY);
    held_ = file_->fd >= 0 && ::flock(file_->fd, LOCK_EX) == 0;
}

HeldLock::~HeldLock()
{
    if (file_->fd >= 0)
        ::close(file_->fd);
}

bool MakeHiddenSystemFile(const QString&)
{
    return false;
}

QByteArray OtherAttributesOf(const QString&)
{
    return QByteArray();
}

OwnedByAdministrators::OwnedByAdministrators(const QByteArray&) {}

OwnedByAdministrators::~OwnedByAdministrators() = default;
