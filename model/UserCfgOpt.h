// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A simulator's UserCfg.opt names the folder its packages are installed in, by the line
// `InstalledPackagesPath "D:\Some\Folder"`; the Community and Official folders lie inside.

// The folder that the text of a UserCfg.opt names, as written (a Windows path); "" when it
// names none. The text may be UTF-8, with or without a byte-order mark, or UTF-16 with one.
QString InstalledPackagesPath(const QByteArray& text);

// The same, read from the file `path`; "" for a file that cannot be read or is far larger
// than any UserCfg.opt.
QString InstalledPackagesPathOf(const QString& path);
