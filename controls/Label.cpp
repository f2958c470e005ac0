// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Label.h"

Label::Label(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void Label::SetCaption(const QString& caption)
{
    setText(caption);
    FitToText();
}

void Label::SetWidth(int width)
{
    // A new width alone does not refit the label; the next caption does.
    resize(width, height());
}

void Label::FitToText()
{
    const QFontMetrics fm(font());
    if (wordWrap()) {
        // Lines break within the current width; the label then shrinks to its widest
        // line, or widens for a single word that does not fit.
        const QRect r = fm.boundingRect(QRect(0, 0, width(), 10000), Qt::TextWordWrap, text());
        resize(std::max(1, r.width()), std::max(fm.height(), r.height()));
    } else {
        const QSize s = fm.size(Qt::TextSingleLine, text());
        resize(s.width(), std::max(fm.height(), s.height()));
    }
}
