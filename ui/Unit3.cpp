// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit3.h"

#include "controls/Accessibility.h"
#include "controls/Dialogs.h"
#include "model/Globals.h"
#include "model/Language.h"
#include "model/SettingsFile.h"
#include "model/WeightUnits.h"
#include "platform/Conversions.h"
#include "ui/SecondaryWindow.h"
#include "ui/form1/Unit1.h"

#include <QKeyEvent>

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ApplySecondaryWindowDesign(this, 400, 175);
    for (Label* label : findChildren<Label*>())
        label->FitToText();
    NameControls(this);

    ScrollPerson->OnChange = [this](QObject* s) { ScrollPersonChange(s); };
    ScrollBag->OnChange = [this](QObject* s) { ScrollBagChange(s); };
    BtnSaveSettings->OnClick = [this](QObject* s) { BtnSaveSettingsClick(s); };
    BitBtn2->OnClick = [this](QObject* s) { BitBtn2Click(s); };
    ScrollPerson->installEventFilter(this);
    ScrollBag->installEventFilter(this);
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm1::Settings1Click(QObject*)
{
    ShowModeless(Form3);
    // Always kilograms here, whatever unit the main window shows.
    LoadWeightSettings();
    Form3->ScrollPerson->SetPosition(PersonWeight);
    Form3->ScrollBag->SetPosition(BagWeight);
}

void TForm3::ScrollPersonChange(QObject*)
{
    const int kg = ScrollPerson->Position();
    edt_person->SetText(IntToStr(kg));
    edt_person_lbs->SetText(IntToStr(KgToLbs(kg)));
}

void TForm3::ScrollBagChange(QObject*)
{
    const int kg = ScrollBag->Position();
    edt_bag->SetText(IntToStr(kg));
    edt_bag_lbs->SetText(IntToStr(KgToLbs(kg)));
}

void TForm3::BtnSaveSettingsClick(QObject*)
{
    // The load sheet picks the new weights up at its next recalculation.
    SaveWeightSettings(edt_person->Text(), edt_bag->Text());
    for (const QString& text : MessageTexts(QStringLiteral("Настройки сохранены"),
                                            QStringLiteral("The Settings are saved")))
        MessageDlgInformation(text);
}

void TForm3::BitBtn2Click(QObject*)
{
    close();
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    // Qt's horizontal scroll bar takes Left and Right the wrong way round (it inverts its
    // keys as a vertical one needs); an arrow key moves the thumb towards the arrow.
    if (event->type() == QEvent::KeyPress && (watched == ScrollPerson || watched == ScrollBag)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            static_cast<ScrollBar*>(watched)->triggerAction(
                key->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                           : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    if (!PressFocusedButton(this, event))
        QWidget::keyPressEvent(event);
}
