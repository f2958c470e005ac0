// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Where this system keeps what a search for programs and their data starts from: facts of
// the operating system, no rule about any program. A fact this system does not have is
// empty (a Linux home has no fixed drives, Windows no Wine prefix).
struct SystemPlaces {
    // Linux: the user's home and $WINEPREFIX (the Wine prefix the user chose, "" when
    // unset).
    QString home;
    QString winePrefix;
    // Windows: the roots of the fixed drives ("C:/"), Steam's install folder as the
    // registry names it, and the user's known folders %APPDATA% (roaming) and
    // %LOCALAPPDATA%.
    QStringList fixedDrives;
    QString steamPath;
    QString appData;
    QString localAppData;
};

// This system's places, looked up afresh at each call.
SystemPlaces ThisSystemPlaces();
