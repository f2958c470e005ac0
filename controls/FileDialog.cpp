// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FileDialog.h"

#include "controls/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

FileDialog::FileDialog(Mode mode, QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setNameFilter(QStringLiteral("Kestavo's files (*.ksv)"));
    setDefaultSuffix(QStringLiteral("ksv"));
    setSizeGripEnabled(true);
    if (mode == Mode::Open) {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
    } else {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite, false);
    }
}

bool FileDialog::Execute()
{
    if (!lastChosen_.isEmpty()) {
        setDirectory(QFileInfo(lastChosen_).absolutePath());
        selectFile(QFileInfo(lastChosen_).fileName());
    }
    fileName_ = Dialogs().Execute(*this);
    if (fileName_.isEmpty())
        return false;
    lastChosen_ = fileName_;
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}

void FileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        const QFileInfo info(files.constFirst());
        if (!info.isDir() && !info.absoluteDir().exists()) {
            QMessageBox::warning(
                this, windowTitle(),
                QStringLiteral("The folder of %1 does not exist.").arg(info.fileName()));
            return;
        }
    }
    QFileDialog::accept();
}

LazyFileDialog::LazyFileDialog(FileDialog::Mode mode, QWidget* parent)
    : mode_(mode), parent_(parent)
{
}

FileDialog* LazyFileDialog::Get() const
{
    if (!dialog_)
        dialog_ = new FileDialog(mode_, parent_);
    return dialog_;
}
