// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The messages of the platform's file errors, from an errno value: where the errno values
// that the file code of platform/ passes around become the program's error. `path` is the
// file the failed call was about; it decides between "File not found" and "Invalid
// filename".
QString FileErrorMessage(int errnoValue, const QString& path);

// Raises AppError with FileErrorMessage(errnoValue, path).
[[noreturn]] void RaiseFileError(int errnoValue, const QString& path);

// Raises AppError("Unable to write to <path>"), the error of a refused or failed write of
// a whole file.
[[noreturn]] void RaiseWriteError(const QString& path);
