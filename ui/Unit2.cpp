// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit2.h"

#include "controls/Colors.h"
#include "controls/FormDesign.h"
#include "pictures/Jpeg.h"
#include "ui/SecondaryWindow.h"

#include <QFile>
#include <QKeyEvent>
#include <QPixmap>

TForm2* Form2 = nullptr;

QImage AboutPicture()
{
    // The picture lives in a resource of this static library: pull it into the link.
    Q_INIT_RESOURCE(about);
    QFile file(QStringLiteral(":/about.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return DecodeJpeg(file.readAll());
}

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ApplyFormDesign(this, 227, 167);

    QFont title = font();
    title.setPixelSize(17);
    Label1->setFont(title);
    // In Liberation Sans "the Kestavo developers" is wider than the room between
    // "Author :" and the window's edge; a slightly condensed face keeps it inside.
    QFont author = font();
    author.setStretch(82);
    Label4->setFont(author);

    Edit1->SetColor(clScrollBar);
    Edit2->SetColor(clScrollBar);

    BitBtn1->OnClick = [this](QObject* s) { BitBtn1Click(s); };
    // The first tab stop has the focus when the window is first shown.
    BitBtn1->setFocus();
}

TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::showEvent(QShowEvent* event)
{
    // Done when the window is first shown: a window that stays hidden costs start-up
    // neither the loading of the title's and the author's faces, which measuring the
    // labels needs, nor the decoding of the picture and the JPEG library's pages.
    if (!shown_) {
        shown_ = true;
        for (Label* label : findChildren<Label*>())
            label->FitToText();
        // Drawn at its own size from the top left corner, cut off at the control's edges.
        const QImage picture = AboutPicture();
        if (!picture.isNull())
            Image1->setPixmap(QPixmap::fromImage(picture));
    }
    QWidget::showEvent(event);
}

void TForm2::BitBtn1Click(QObject*)
{
    close();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (!PressFocusedButton(this, event))
        QWidget::keyPressEvent(event);
}
