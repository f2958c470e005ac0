// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_Unit3.h"

#include <QWidget>

class QKeyEvent;

// The Settings window: the weight of one passenger and the baggage allowance of one
// passenger, in kilograms on the sliders and converted to pounds beside them. A plain
// top-level window (not a dialog: Escape does not close it); closing only hides it.
class TForm3 : public QWidget, public Ui_TForm3 {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    void ScrollPersonChange(QObject* Sender);
    void ScrollBagChange(QObject* Sender);
    void BtnSaveSettingsClick(QObject* Sender);
    void BitBtn2Click(QObject* Sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TForm3* Form3;
