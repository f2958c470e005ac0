// SPDX-License-Identifier: GPL-3.0-or-later
// A Linux user's places: the home, and the Wine prefix that $WINEPREFIX names.
#include "platform/SystemPlaces.h"

#include <QDir>
#include <QtGlobal>

SystemPlaces ThisSystemPlaces()
{
    SystemPlaces places;
    places.home = QDir::homePath();
    places.winePrefix = qEnvironmentVariable("WINEPREFIX");
    return places;
}
