// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Startup.h"

#include "controls/FileIcon.h"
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
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace {
// Every size the icon theme has, each rendered from the scalable icon: a window manager or
// task switcher asking for a large icon gets a sharp one, not an enlarged small one. The
// folders are named after the sizes (":/icons/48x48/apps/..."); each picture is decoded
// only when its size is asked for.
QIcon AppIcon()
{
    QMap<int, QString> files;
    // Without a name filter, which would compile a regular expression.
    QDirIterator it(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!file.endsWith(QStringLiteral(".png")))
            continue;
        const QString folder = file.section(u'/', 2, 2); // "48x48"
        if (const int size = folder.section(u'x', 0, 0).toInt(); size > 0)
            files.insert(size, file);
    }
    return IconFromFiles(files);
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
// Runs `action` once, right after the first frame of `window` has been drawn: its first
// expose is handled, painting included, before the queued call runs.
class AfterFirstFrameFilter : public QObject {
public:
    AfterFirstFrameFilter(QWindow* window, std::function<void()> action)
        : QObject(window), action_(std::move(action))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    action_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> action_;
};

void AfterFirstFrame(QWidget* window, std::function<void()> action)
{
    if (QWindow* handle = window->windowHandle())
        new AfterFirstFrameFilter(handle, std::move(action));
    else
        action();
}
} // namespace

void CreateForms()
{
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
    // The system's window first: on Windows its frame, and so the size of the whole
    // window, is known from then on.
    Form1->winId();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        Form1->move(StartPosition(Form1->frameGeometry().size(), screen->availableGeometry()));
    Form1->show();
    // One icon for every window, message boxes and file dialogs included. Every size of it
    // costs more than the rest of the first frame, which does not need it (the desktop
    // draws it from the window's properties): the windows take it once that frame is out.
    AfterFirstFrame(Form1, [] { QApplication::setWindowIcon(AppIcon()); });
}
