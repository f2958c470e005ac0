// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FileDialogSettings.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

FileDialogSettings SettingsOf(const QFileDialog& dialog)
{
    FileDialogSettings settings;
    settings.save = dialog.acceptMode() == QFileDialog::AcceptSave;
    // Qt writes a filter as "Name (*.a *.b)"; the system takes "Name" and "*.a;*.b".
    static const QRegularExpression qtFilter(QStringLiteral("^(.*?)\\s*\\(([^()]*)\\)$"));
    for (const QString& filter : dialog.nameFilters()) {
        const QRegularExpressionMatch match = qtFilter.match(filter);
        if (match.hasMatch())
            settings.filters.append(
                {match.captured(1), match.captured(2).split(u' ', Qt::SkipEmptyParts).join(u';')});
        else
            settings.filters.append({filter, filter});
    }
    settings.defaultExtension = dialog.defaultSuffix();
    settings.fileMustExist = !settings.save && dialog.fileMode() == QFileDialog::ExistingFile;
    settings.overwritePrompt =
        settings.save && !dialog.testOption(QFileDialog::DontConfirmOverwrite);
    settings.folder = dialog.directory().absolutePath();
    // The file last chosen, which the dialog was given to show again.
    if (const QStringList selected = dialog.selectedFiles(); !selected.isEmpty()) {
        const QFileInfo file(selected.constFirst());
        if (!file.isDir() && file.absolutePath() == settings.folder)
            settings.fileName = file.fileName();
    }
    if (const auto* ours = qobject_cast<const FileDialog*>(&dialog))
        settings.places = ours->Places();
    return settings;
}
