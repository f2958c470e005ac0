// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows user's simulators: on the fixed drives and in Steam's libraries.
#include "platform/SimulatorFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <string>

#include <windows.h>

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
} // namespace

QStringList SimulatorFolders()
{
    return SimulatorFoldersOfDrives(FixedDrives(), SteamPath());
}
