// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Keeps an untouched copy of the regular file `source` under the name `copy`, made once:
// when a regular file of that name exists it is left exactly as it is. A new copy carries
// the source's bytes and permission bits and appears whole or not at all: it is written
// to a temporary file in the copy's folder, synced and read back, then linked under its
// name, which never replaces anything; the folder is synced last.
//
// Returns 0 when the copy is in place, else the errno of the step that failed; no
// temporary file is left behind. A name taken by anything but a regular file is EEXIST.
int CopyFileOnce(const QString& source, const QString& copy);
