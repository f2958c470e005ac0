// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows user's places: the fixed drives, Steam's folder from the registry, and the
// known folders of application data.
#include "platform/SystemPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QtGlobal>

#include <string>

#include <windows.h>

#include <shlobj.h>

namespace {
// Fixed drives only: a removable drive, a disc or a network share can take seconds to
// answer, and the dialog waits for the search.
QStringList FixedDrives()
{
    QStringList drives;
    for (const QFileInfo& drive : QDir::drives()) {
        const QString root = drive.absoluteFilePath(); // "C:/"
        const std::wstring native = QDir::toNativeSeparators(root).toStdWString();
        if (GetDriveTypeW(native.c_str()) == DRIVE_FIXED)
            drives.append(root);
    }
    return drives;
}

// Steam's install folder as Steam wrote it ("c:/program files (x86)/steam"); "" without
// Steam.
QString SteamPath()
{
    // Opened at the Software key, which every user has: QSettings opens the key it is given
    // for writing and creates it when missing, and a machine without Steam must be left
    // without a Valve\Steam key. The value's own key is only read.
    const QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"),
                             QSettings::NativeFormat);
    return software.value(QStringLiteral("Valve/Steam/SteamPath")).toString();
}

// A known folder: its variable first, as Windows sets it for every process (so that a
// user or a test may move it), else the system's own record of the folder; "/" separators.
QString KnownFolder(const char* variable, REFKNOWNFOLDERID id)
{
    QString path = qEnvironmentVariable(variable);
    if (path.isEmpty()) {
        PWSTR folder = nullptr;
        if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &folder)))
            path = QString::fromWCharArray(folder);
        ::CoTaskMemFree(folder);
    }
    return QDir::fromNativeSeparators(path);
}
} // namespace

SystemPlaces ThisSystemPlaces()
{
    SystemPlaces places;
    places.fixedDrives = FixedDrives();
    places.steamPath = SteamPath();
    places.appData = KnownFolder("APPDATA", FOLDERID_RoamingAppData);
    places.localAppData = KnownFolder("LOCALAPPDATA", FOLDERID_LocalAppData);
    return places;
}
