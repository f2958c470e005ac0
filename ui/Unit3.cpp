// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit3.h"

#include "controls/Accessibility.h"
#include "controls/Dialogs.h"
#include "controls/FormDesign.h"
#include "model/Language.h"
#include "model/SettingsFile.h"
#include "model/WeightUnits.h"
#include "platform/Conversions.h"
#include "ui/SecondaryWindow.h"

#include <QKeyEvent>

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ApplyFormDesign(this, 400, 175);
    for (Label* label : findChildren<Label*>())
        label->FitToText();
    NameControls(this);

    ScrollPerson->OnChange = [this](QObject* s) { ScrollPersonChange(s); };
    ScrollBag->OnChange = [this](QObject* s) { ScrollBagChange(s); };
    BtnSaveSettings->OnClick = [this](QObject* s) { BtnSaveSettingsClick(s); };
    BitBtn2->OnClick = [this](QObject* s) { BitBtn2Click(s); };
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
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

void TForm3::keyPressEvent(QKeyEvent* event)
{
    if (!PressFocusedButton(this, event))
        QWidget::keyPressEvent(event);
}
