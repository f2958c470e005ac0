// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: the Qt-drawn dialog itself, as the desktops' own differ and Qt's keeps every rule.
#include "controls/FileDialogSettings.h"

#include <QFileDialog>

QString RunFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}
