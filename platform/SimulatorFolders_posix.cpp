// SPDX-License-Identifier: GPL-3.0-or-later
// A Linux user's simulators: under Wine and Steam's Proton, in the home.
#include "platform/SimulatorFolders.h"

#include <QDir>
#include <QtGlobal>

QStringList SimulatorFolders()
{
    return SimulatorFoldersOfHome(QDir::homePath(), qEnvironmentVariable("WINEPREFIX"));
}
