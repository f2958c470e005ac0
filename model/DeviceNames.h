// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Names that Windows keeps for its devices (CON, NUL, COM1, ... with any extension: see
// IsDeviceName of platform/Paths.h). A file of such a name can be made only through the
// long-path form, and then neither Explorer nor a file dialog can open or delete it: every
// save and open of the program refuses such a name before anything is read or written.
// Linux has no such names, and refuses none.

enum class FileUse {
    Save,   // the file is to be written
    Open,   // the file is to be read
    Choose, // the file is chosen, to be written later (the aircraft's)
};

// Raises AppError, in the interface language, when the last part of `path` is such a name.
void RefuseDeviceName(const QString& path, FileUse use);
