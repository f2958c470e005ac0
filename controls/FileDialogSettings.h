// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/FileDialog.h"

#include <QList>
#include <QString>
#include <utility>

class QFileDialog;

// What a file dialog of the system is told, read from the Qt dialog that stands for it:
// the system's own dialog (Windows' common item dialog) takes these instead of Qt's.
struct FileDialogSettings {
    bool save = false;
    // Each filter's name and its patterns, joined by ";" ("Kestavo's files", "*.ksv").
    QList<std::pair<QString, QString>> filters;
    QString defaultExtension;
    bool fileMustExist = false;
    bool overwritePrompt = false;
    // Where it opens, and the file name it shows there ("" for none).
    QString folder;
    QString fileName;
    QList<SidebarPlace> places;
};

FileDialogSettings SettingsOf(const QFileDialog& dialog);

// Runs the file dialog for the real dialog seam: Qt's own, drawn by Qt, on Linux; the
// system's on Windows. The chosen file's full path with "/" separators, "" when cancelled.
QString RunFileDialog(QFileDialog& dialog);
