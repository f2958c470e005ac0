// SPDX-License-Identifier: GPL-3.0-or-later
// Appending to a file whole or not at all: on any failure the file is cut back.
#include "platform/FileCommon.h"
#include "platform/FileErrors.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <cerrno>

namespace {
// An open file the report is appended to. Each step returns the errno of its failing
// call; Undo() takes everything written back.
class AppendFile {
public:
    explicit AppendFile(const QByteArray& path) : name_(path) {}

    int Open()
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            int error = OpenFile(name_, Access::Append, Creation::Existing, 0, file_);
            if (error == 0)
                break;
            if (error != ENOENT)
                return error;
            error = OpenFile(name_, Access::Append, Creation::New, 0666, file_);
            if (error == 0) {
                created_ = true;
                break;
            }
            if (error != EEXIST)
                return error;
            // Created by someone else meanwhile: append to theirs.
        }
        if (!file_.IsOpen())
            return EEXIST;
        if (const int error = InfoOf(file_, info_))
            return error;
        // Only a regular file can be cut back.
        if (info_.kind != FileKind::Regular)
            return info_.kind == FileKind::Folder ? EISDIR : EACCES;
        oldSize_ = info_.size;
        return 0;
    }

    int Write(const QByteArray& bytes)
    {
        if (const int error = WriteAll(file_, kAtEnd, bytes))
            return error;
        // Some file systems report a full disk only when the data reaches it.
        return Sync(file_);
    }

    int Close() { return file_.Close(); }

    // Best effort: the file as it was before Open(). Cutting back is the last resort: when
    // it fails too nothing is left to do, and the append's own error is what the user sees.
    void Undo()
    {
        if (created_) {
            file_.Close();
            // Only the file this call made, not one put in its place since.
            FileInfo now;
            if (InfoOf(name_, now) == 0 && now.id == info_.id)
                RemoveName(name_);
            return;
        }
        if (oldSize_ < 0)
            return; // nothing was written
        if (file_.IsOpen()) {
            static_cast<void>(Truncate(file_, oldSize_));
            return;
        }
        // Closed already: reach the same file again by its name.
        FileHandle again;
        if (OpenFile(name_, Access::Write, Creation::Existing, 0, again) == 0 &&
            SameFile(again, info_))
            static_cast<void>(Truncate(again, oldSize_));
    }

    [[noreturn]] void Fail(int error)
    {
        Undo();
        RaiseFileError(error, ShownPath(name_));
    }

private:
    QByteArray name_;
    FileHandle file_;
    bool created_ = false;
    FileInfo info_;
    qint64 oldSize_ = -1;
};
} // namespace

void AppendWhole(const QByteArray& path, const QByteArray& bytes)
{
    AppendFile file(ResolveSymbolicLinks(path));
    if (const int error = file.Open())
        file.Fail(error);
    if (const int error = file.Write(bytes))
        file.Fail(error);
    if (const int error = file.Close())
        file.Fail(error);
}
