// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One subfolder of a folder listing: its name, and whether it is a link to a folder (a
// symbolic link; on Windows also a junction) rather than a folder itself.
struct FolderEntry {
    QString name;
    bool link = false;
};

// The subfolders of `folder` that a file manager shows (not the hidden ones), in no
// particular order; none for a folder that cannot be read. One read of the folder, without
// a look at each entry where the system's listing tells its kind: a search through
// thousands of folders pays for little else.
QList<FolderEntry> ListSubfolders(const QString& folder);
