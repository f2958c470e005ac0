#pragma once

#include <QString>

// The folder that plays the part of the Windows directory: $XDG_CONFIG_HOME, else
// ~/.config; created when missing.
QString WindowsDirectory();

// The executable's own full path, read once from /proc/self/exe at start-up.
QString ExecutablePath();
// Reads it; called once by the start-up (later upgrades of the file do not change it).
void InitExecutablePath();
