#pragma once

#include <QString>

// The messages of the platform's file errors, from an errno value. `path` is the file
// the failed call was about; it decides between "File not found" and "Invalid filename".
QString FileErrorMessage(int errnoValue, const QString& path);

// Raises AppError with FileErrorMessage(errnoValue, path).
[[noreturn]] void RaiseFileError(int errnoValue, const QString& path);
