// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Dialogs.h"

#include "controls/Application.h"
#include "controls/FileDialogSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

class QtDialogs final : public DialogService {
public:
    void Information(const QString& text) override
    {
        ShowBox(QMessageBox::Information, QStringLiteral("Information"), text);
    }
    void Message(const QString& text) override { ShowBox(QMessageBox::NoIcon, AppTitle(), text); }
    void Error(const QString& text) override { ShowBox(QMessageBox::Critical, AppTitle(), text); }
    QString Execute(QFileDialog& dialog) override { return RunFileDialog(dialog); }
};

QtDialogs& RealDialogs()
{
    static QtDialogs dialogs;
    return dialogs;
}

DialogService* current = nullptr;

} // namespace

DialogService& Dialogs()
{
    return current ? *current : RealDialogs();
}

void SetDialogs(DialogService* service)
{
    current = service;
}

void MessageDlgInformation(const QString& text)
{
    Dialogs().Information(text);
}

void ShowMessage(const QString& text)
{
    Dialogs().Message(text);
}
