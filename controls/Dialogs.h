// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QFileDialog;

// The seam between the program and its modal boxes and file dialogs: the real one shows
// Qt windows, a scripted one answers them in tests.
class DialogService {
public:
    virtual ~DialogService() = default;

    // Information box: caption "Information", information icon, text, button "OK".
    virtual void Information(const QString& text) = 0;
    // Plain box: caption the application title, no icon, button "OK".
    virtual void Message(const QString& text) = 0;
    // The application's error box: caption the application title, error icon, "OK".
    virtual void Error(const QString& text) = 0;
    // Runs a file dialog modally; the chosen full path, or "" when cancelled.
    virtual QString Execute(QFileDialog& dialog) = 0;
};

DialogService& Dialogs();
// Installs another implementation (tests); nullptr restores the real one.
void SetDialogs(DialogService* service);

// Shorthands with the platform's names.
void MessageDlgInformation(const QString& text);
void ShowMessage(const QString& text);
