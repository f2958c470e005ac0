// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderList.h"

#include "platform/Paths.h"
#include "platform/WideNames.h"

#include <string>

#include <windows.h>

QList<FolderEntry> ListSubfolders(const QString& folder)
{
    QList<FolderEntry> found;
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = WideName(NativePath(folder) + "/*");
    const HANDLE find =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchLimitToDirectories,
                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return found;
    do {
        const DWORD attributes = entry.dwFileAttributes;
        // Folders only (the search's limit is a hint), not the hidden ones.
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_HIDDEN))
            continue;
        const QString name = QString::fromWCharArray(entry.cFileName);
        if (name == QLatin1StringView(".") || name == QLatin1StringView(".."))
            continue;
        found.append({name, (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return found;
}
