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
#include <algorithm>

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

// Centred on the screen's free area where the window fits. Where it does not (a small
// screen, a large scale factor), its top-left corner stays on that area: the title bar,
// by which the window is moved, and the menu stay within reach.
QPoint StartPosition(const QSize& frame, const QRect& available)
{
    QRect placed(QPoint(), frame);
    placed.moveCenter(available.center());
    return {std::max(placed.left(), available.left()), std::max(placed.top(), available.top())};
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
    if (QScreen* screen = QGuiApplication::primaryScreen())
        Form1->move(StartPosition(Form1->frameGeometry().size(), screen->availableGeometry()));
    Form1->show();
}
