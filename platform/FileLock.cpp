// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that serialises the read-edit-write cycles of a file among processes.
#include "platform/FileErrors.h"
#include "platform/FileSystem.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace {
// Takes the exclusive lock on `file`, waiting a few seconds at most: another running copy
// of the program holds it for the moment of one save, and one that holds it longer is
// stuck, so that waiting on would only hang this one too. 0, EWOULDBLOCK when the time
// is up, or the errno of a lock that cannot be had.
int Lock(const FileHandle& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        const int error = TryLock(file);
        if (error != EWOULDBLOCK)
            return error;
        if (std::chrono::steady_clock::now() >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
} // namespace

FileLock::FileLock(const QByteArray& path) : file_(std::make_unique<FileHandle>())
{
    // The folder is locked, which leaves nothing behind. Where folders cannot be locked
    // (NFS locks only files open for writing; Windows locks no folder), a lock file beside
    // the file is.
    int error = OpenFolder(FolderOf(path), *file_);
    if (error == 0)
        error = Lock(*file_);
    if (error != 0 && error != EWOULDBLOCK) {
        file_->Close();
        const QByteArray lockFile = FolderOf(path) + "/." + FileNameOf(path) + ".lock";
        error = OpenFile(lockFile, Access::ReadWrite, Creation::Either, 0600, *file_);
        if (error == 0)
            error = Lock(*file_);
    }
    if (error != 0)
        RaiseWriteError(ShownPath(path));
}

// Closing the handle releases the lock.
FileLock::~FileLock() = default;
