// SPDX-License-Identifier: GPL-3.0-or-later
// The main window TForm1 itself: its construction from the design, the wiring of every
// control and menu command to its handler, the Enter key, closing, Settings and About.
#include "ui/form1/Unit1.h"

#include "controls/Accessibility.h"
#include "controls/FileDialog.h"
#include "controls/FormDesign.h"
#include "controls/Guard.h"
#include "controls/Keys.h"
#include "model/Globals.h"
#include "model/SettingsFile.h"
#include "ui/SecondaryWindow.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>

TForm1* Form1 = nullptr;

namespace {
// A menu command enters the program through the guarded entry point like any control.
template <typename Handler> void WireMenu(QAction* action, TForm1* form, Handler handler)
{
    QObject::connect(action, &QAction::triggered, form,
                     [form, action, handler] { RunGuarded([&] { (form->*handler)(action); }); });
}
} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    // Everything that runs while the window is built reaches it through Form1.
    Form1 = this;
    // Before the controls exist: an active screen reader asks for them as they are made.
    InstallAccessibleControls();
    setupUi(this);
    ApplyDesign();
    NameControls(this);
    WireEvents();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::ApplyDesign()
{
    ApplyFormDesign(centralwidget, 519, 632);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    for (Label* label : centralwidget->findChildren<Label*>())
        label->FitToText();
}

void TForm1::WireEvents()
{
    // Load sliders.
    ScrollBar1->OnChange = [this](QObject* s) { ScrollBar1Change(s); };
    ScrollBar2->OnChange = [this](QObject* s) { ScrollBar2Change(s); };
    ScrollBar3->OnChange = [this](QObject* s) { ScrollBar3Change(s); };
    ScrollBar4->OnChange = [this](QObject* s) { ScrollBar4Change(s); };
    ScrollBar5->OnChange = [this](QObject* s) { ScrollBar5Change(s); };
    ScrollBar6->OnChange = [this](QObject* s) { ScrollBar6Change(s); };

    // Weight units.
    Radio_kg->OnClick = [this](QObject* s) { Radio_kgClick(s); };
    Radio_lbs->OnClick = [this](QObject* s) { Radio_lbsClick(s); };

    // Cabin layouts.
    Radioregular->OnClick = [this](QObject* s) { RadioregularClick(s); };
    Radiocharter->OnClick = [this](QObject* s) { RadiocharterClick(s); };

    // Random load.
    RadioFull->OnClick = [this](QObject* s) { RadioFullClick(s); };
    RadioMiddle->OnClick = [this](QObject* s) { RadioMiddleClick(s); };
    RadioEmpty->OnClick = [this](QObject* s) { RadioEmptyClick(s); };
    btnload->OnClick = [this](QObject* s) { btnloadClick(s); };

    // Files.
    Btn_open->OnClick = [this](QObject* s) { Btn_openClick(s); };
    BitBtn1->OnClick = [this](QObject* s) { BitBtn1Click(s); };
    BtnReport->OnClick = [this](QObject* s) { BtnReportClick(s); };
    WireMenu(LoadPayload1, this, &TForm1::LoadPayload1Click);
    WireMenu(SavePayload1, this, &TForm1::SavePayload1Click);

    // Windows and languages.
    BitBtn2->OnClick = [this](QObject* s) { BitBtn2Click(s); };
    WireMenu(Settings1, this, &TForm1::Settings1Click);
    WireMenu(About, this, &TForm1::AboutClick);
    WireMenu(N1, this, &TForm1::N1Click);
    WireMenu(English1, this, &TForm1::English1Click);
    installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnterKey(key)) {
            PressDefaultButton(focusWidget(), {BitBtn1, btnload});
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Closing the main window ends the program, whatever other window is still open.
    QCoreApplication::quit();
}

void TForm1::BitBtn2Click(QObject*)
{
    close();
}

void TForm1::Settings1Click(QObject*)
{
    ShowModeless(Form3);
    // Always kilograms here, whatever unit the main window shows.
    LoadWeightSettings();
    Form3->ScrollPerson->SetPosition(PersonWeight);
    Form3->ScrollBag->SetPosition(BagWeight);
}

void TForm1::AboutClick(QObject*)
{
    ShowModeless(Form2);
}
