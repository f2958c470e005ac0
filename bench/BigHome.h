// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A large Linux home of a simulator user, for the open dialog's search: 20 Wine prefixes
// with 150 programs each (~/.wine, the one $WINEPREFIX names, and 18 more under
// ~/.local/share/wineprefixes, as winetricks keeps them), a Steam library of 300 games and
// 40 Proton prefixes, two of them the current simulator's editions with their UserCfg.opt
// and package folders. Laid out in `home`; returns the number of folders made, or -1 when
// one could not be made. The prefix that $WINEPREFIX is to name: BigHomeWinePrefix.
int BuildBigHome(const QString& home);
QString BigHomeWinePrefix(const QString& home);
