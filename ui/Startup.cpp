// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Startup.h"

#include "controls/Guard.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/form1/Languages.h"
#include "ui/form1/Unit1.h"

#include <QApplication>
#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QScreen>

namespace {
// Every size the icon theme has, each rendered from the scalable icon: a window manager or
// task switcher asking for a large icon gets a sharp one, not an enlarged small one.
QIcon AppIcon()
{
    QIcon icon;
    QDirIterator files(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        icon.addFile(files.next());
    return icon;
}
} // namespace

void CreateForms()
{
    // One icon for every window, message boxes and file dialogs included.
    QApplication::setWindowIcon(AppIcon());
    // Qt's file dialogs and standard buttons speak the desktop's language.
    UseQtTexts(QLocale::system());
    auto* form = new TForm1();
    RunGuarded([form] { form->FormCreate(form); });
    Form2 = new TForm2();
    Form3 = new TForm3();
}

void DestroyForms()
{
    delete Form3;
    delete Form2;
    delete Form1;
}

void ShowMainForm()
{
    Form1->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = Form1->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        Form1->move(frame.topLeft());
    }
    Form1->show();
}
