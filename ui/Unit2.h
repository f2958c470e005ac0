// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_Unit2.h"

#include <QImage>
#include <QWidget>

class QKeyEvent;
class QShowEvent;

// The About window: the product, its version and authors, a picture and two contact
// details. A plain top-level window (not a dialog: Escape does not close it); closing
// only hides it. Its labels are fitted and its picture decoded when it is first shown.
class TForm2 : public QWidget, public Ui_TForm2 {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    void BitBtn1Click(QObject* Sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

extern TForm2* Form2;

// The About picture, decoded from the program's resources; null when it cannot be.
QImage AboutPicture();
