// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>

// The temporary files of a replacement or a copy: made beside the file they are for, with
// names nobody can guess, locked while in use, and cleaned up after a crash by the next
// save in their folder. Internal to platform/.

// A new file beside `target`, open for writing and reading back. It is created unnamed
// where the file system can, so that a crash leaves nothing behind, and gets a name only
// just before it is renamed or linked; elsewhere it is created under a temporary name at
// once. It is locked from the start, so that the clean-up of another save
// (RemoveStaleTemporaries) knows it is in use. Closing it removes a temporary name that
// still holds it.
class Temporary {
public:
    Temporary(const QByteArray& target, unsigned mode);
    ~Temporary();
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    const FileHandle& File() const { return file_; }
    // The errno of the failed creation; 0 when the file is open.
    int Error() const { return error_; }
    // The temporary name that holds the file; empty while it has none.
    const QByteArray& Name() const { return name_; }

    // Gives the file its temporary name, when it has none yet.
    int GiveName();
    // Links the file under `name` too, which never replaces an existing name (EEXIST).
    int LinkAs(const QByteArray& name);
    // The temporary name was renamed away: nothing of ours is left under it.
    void NameGone() { name_.clear(); }

private:
    QByteArray target_;
    QByteArray name_;
    FileHandle file_;
    int error_ = 0;
};

// Removes the temporary files of `target` that a crash of an earlier save left in its
// folder: ours by their name, owned by us or by the target's owner (an old file swapped
// out by a rename belongs to its owner), and no longer in use (not locked). A file in use
// by a save that is running now stays; whatever cannot be removed stays too.
void RemoveStaleTemporaries(const QByteArray& target, quint32 targetOwner);
