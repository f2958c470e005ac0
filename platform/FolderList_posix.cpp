// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderList.h"

#include "platform/Paths.h"

#include <QByteArray>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

QList<FolderEntry> ListSubfolders(const QString& folder)
{
    QList<FolderEntry> found;
    DIR* dir = ::opendir(NativePath(folder).constData());
    if (!dir)
        return found;
    while (const struct dirent* entry = ::readdir(dir)) {
        // ".", "..", and the hidden names.
        if (entry->d_name[0] == '.')
            continue;
        bool link = entry->d_type == DT_LNK;
        if (entry->d_type == DT_UNKNOWN) {
            // Some file systems do not tell the kind in the listing.
            struct stat status {};
            if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            link = S_ISLNK(status.st_mode);
            if (!link && !S_ISDIR(status.st_mode))
                continue;
        } else if (entry->d_type != DT_DIR && !link) {
            continue;
        }
        if (link) {
            // Only a link that leads to a folder.
            struct stat status {};
            if (::fstatat(::dirfd(dir), entry->d_name, &status, 0) != 0 || !S_ISDIR(status.st_mode))
                continue;
        }
        found.append({ShownPath(QByteArray(entry->d_name)), link});
    }
    ::closedir(dir);
    return found;
}
