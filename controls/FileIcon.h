// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QMap>
#include <QString>

// An icon drawn from image files, one file per size (the key: width and height in
// pixels). A size is decoded only when it is asked for, and not kept: an icon with many
// large sizes costs nothing until it is used, and holds no memory afterwards.
QIcon IconFromFiles(const QMap<int, QString>& filesBySize);
