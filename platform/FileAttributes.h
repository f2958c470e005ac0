#pragma once

#include <QString>

// The platform's read-only attribute, on permission bits. Through a symbolic link both
// act on its target. False when the file's mode could not be changed.
//
// Read-only: every write bit is taken away.
bool SetFileReadOnly(const QString& path);
// Normal: the owner gets write permission back. The other bits stay as they were.
bool SetFileNormal(const QString& path);
