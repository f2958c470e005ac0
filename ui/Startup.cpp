#include "ui/Startup.h"

#include "controls/Guard.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

namespace {
void SetIcon(QWidget* window)
{
    window->setWindowIcon(QIcon(QStringLiteral(":/kestavo.xpm")));
}
} // namespace

// Resources of a static library are registered by hand.
static void InitResources()
{
    Q_INIT_RESOURCE(kestavo);
}

void CreateForms()
{
    InitResources();
    auto* main = new TForm1();
    SetIcon(main);
    RunGuarded([main] { main->FormCreate(main); });
    Form2 = new TForm2();
    SetIcon(Form2);
    Form3 = new TForm3();
    SetIcon(Form3);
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
