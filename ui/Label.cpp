#include "ui/Label.h"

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
    resize(width, height());
    FitToText();
}

void Label::FitToText()
{
    const QFontMetrics fm(font());
    if (wordWrap()) {
        const QRect r = fm.boundingRect(QRect(0, 0, width(), 10000), Qt::TextWordWrap, text());
        resize(width(), std::max(fm.height(), r.height()));
    } else {
        const QSize s = fm.size(Qt::TextSingleLine, text());
        resize(s.width(), std::max(fm.height(), s.height()));
    }
}
