#include "controls/Edit.h"

#include "controls/Colors.h"

namespace {
bool IsPlainNumber(const QString& text)
{
    for (const QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'-' && c != u'+' && c != u' ')
            return false;
    }
    return true;
}
} // namespace

Edit::Edit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    SetColor(cl3DLight);
}

void Edit::SetText(const QString& text)
{
    // A recalculation writes every field, most with the text they already show; laying
    // such a text out again would cost more than the rest of the step. The field ends up
    // as a rewrite leaves it: no selection, the start of the text in view.
    if (text == QLineEdit::text()) {
        deselect();
        setCursorPosition(0);
        return;
    }
    // Whole numbers look the same laid out without text shaping (the program's fonts have
    // no kerning or ligatures among digits, signs and blanks), and shaping is most of the
    // cost of showing a new value. Only the style strategy is set here: the face and size
    // still come from the window.
    const bool plain = IsPlainNumber(text);
    if (plain != bool(font().styleStrategy() & QFont::PreferNoShaping)) {
        QFont strategy;
        strategy.setStyleStrategy(plain ? QFont::PreferNoShaping : QFont::PreferDefault);
        setFont(strategy);
    }
    setText(text);
    setCursorPosition(0);
}

QColor Edit::Color() const
{
    return palette().color(QPalette::Base);
}

void Edit::SetColor(const QColor& color)
{
    // Every recalculation sets the colour of the take-off weight; a palette change costs
    // a round of events and a repaint even when nothing changes.
    if (testAttribute(Qt::WA_SetPalette) && palette().color(QPalette::Base) == color &&
        palette().color(QPalette::Window) == color)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    setPalette(p);
}
