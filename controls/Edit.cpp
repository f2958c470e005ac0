// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Edit.h"

#include "controls/Colors.h"
#include "controls/Guard.h"
#include "platform/Conversions.h"

#include <QApplication>
#include <QEvent>
#include <QValidator>

namespace {
bool IsPlainNumber(const QString& text)
{
    for (const QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'-' && c != u'+' && c != u' ')
            return false;
    }
    return true;
}

// Qt puts the cursor at the end of every new text, and a field shows a text written to it
// from its start, the cursor there. Moving the cursor back afterwards moves it twice, each
// time with Qt's signals, accessibility event and repaint request. A validator may place
// the cursor, and Qt takes that place before it announces the cursor: it goes straight
// to the start.
class CursorAtStart : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString&, int& pos) const override
    {
        pos = 0;
        return Acceptable;
    }
};
} // namespace

Edit::Edit(QWidget* parent) : QLineEdit(parent), color_(cl3DLight)
{
    setReadOnly(true);
    ApplyColor();
    // Whatever changes the text (the program, or Qt itself: a screen reader can set a
    // field's value) makes the number it was written from stale.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        shown_ = text;
        number_.reset();
    });
}

void Edit::SetText(const QString& text)
{
    EndChainIfFailed();
    // A recalculation writes every field, most with the text they already show; laying
    // such a text out again would cost more than the rest of the step.
    if (text == shown_) {
        KeepText();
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
    // Set on the first text the program writes: a text from the window's design keeps
    // Qt's cursor, as it always did.
    if (!validator())
        setValidator(new CursorAtStart(this));
    // The new text is all that changes: Qt asks once for the field to be repainted.
    setText(text);
}

void Edit::SetNumber(int value)
{
    if (number_ == value) {
        // Its text already: as SetText with it, without making the text to compare.
        EndChainIfFailed();
        KeepText();
        return;
    }
    SetText(IntToStr(value));
    number_ = value;
}

void Edit::KeepText()
{
    // The field ends up as a rewrite leaves it: no selection, the start of the text in
    // view. Each of these calls runs Qt's change bookkeeping even when there is nothing to
    // change, so only what the user changed is put back (moving the cursor drops a
    // selection too).
    if (cursorPosition() != 0)
        setCursorPosition(0);
    else if (hasSelectedText())
        deselect();
}

QColor Edit::Color() const
{
    return palette().color(QPalette::Base);
}

void Edit::SetColor(QPalette::ColorRole color)
{
    color_ = color;
    ApplyColor();
}

void Edit::SetColor(const QColor& color)
{
    color_ = color;
    ApplyColor();
}

void Edit::changeEvent(QEvent* event)
{
    // The user switched the colour scheme: the roles have new colours.
    if (event->type() == QEvent::PaletteChange && !applying_)
        ApplyColor();
    QLineEdit::changeEvent(event);
}

void Edit::ApplyColor()
{
    // The colours come from the palette the field inherits; the roles set here are its own.
    const QPalette scheme =
        parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    // Every recalculation sets the colour of the take-off weight, mostly the one it has;
    // the readability check below is the costly part of applying it again.
    if (scheme.isCopyOf(appliedScheme_) && appliedColor_ == color_)
        return;
    appliedScheme_ = scheme;
    appliedColor_ = color_;
    const auto* role = std::get_if<QPalette::ColorRole>(&color_);
    QColor background = role ? scheme.color(*role) : std::get<QColor>(color_);
    QColor text = scheme.color(clWindowText);
    if (role && ContrastRatio(background, text) < kReadableContrast) {
        // Some dark schemes set only the main roles and keep the light defaults of the 3-D
        // ones under their light text: the scheme's own field colours read there.
        background = scheme.color(QPalette::Base);
        text = scheme.color(QPalette::Text);
    }
    // A palette change costs a round of events and a repaint even when nothing changes.
    const QPalette& current = palette();
    if (testAttribute(Qt::WA_SetPalette) && current.color(QPalette::Base) == background &&
        current.color(QPalette::Window) == background && current.color(QPalette::Text) == text)
        return;
    QPalette p = current;
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Text, text);
    applying_ = true;
    setPalette(p);
    applying_ = false;
}
