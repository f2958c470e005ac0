// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/BitBtn.h"

#include "controls/Glyphs.h"
#include "controls/Guard.h"

#include <QStyleOptionButton>
#include <QStylePainter>

// Implements a push button that runs its OnClick callback under a guard, takes its icon from a
// glyph kind and can paint that icon above the caption. The kind decides the icon, the name seen
// by the design property and whether the button counts as a default. PressDefaultButton relies on
// the last of these when it looks for a button to press.
BitBtn::BitBtn(QWidget* parent) : QPushButton(parent)
{
    // Keeps a dialog from making this button its default by itself when it gets the focus.
    setAutoDefault(false);
    setIconSize(QSize(18, 18));
    // OnClick is looked up at each click, so it can be set or replaced after construction; an
    // empty one is skipped.
    connect(this, &QAbstractButton::clicked, this, [this] {
        RunGuarded([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

void BitBtn::SetGlyphKind(Kind kind)
{
    kind_ = kind;
    switch (kind) {
    case Kind::OK:
        setIcon(OkGlyph());
        break;
    case Kind::Retry:
        setIcon(RetryGlyph());
        break;
    case Kind::Ignore:
        setIcon(IgnoreGlyph());
        break;
    case Kind::Yes:
        setIcon(YesGlyph());
        break;
    case Kind::None:
        // The null icon also sends paintEvent down Qt's ordinary path, even when the glyph is set
        // to go above.
        setIcon(QIcon());
        break;
    }
    update();
}

QString BitBtn::GlyphKindName() const
{
    switch (kind_) {
    case Kind::OK:
        return QStringLiteral("OK");
    case Kind::Retry:
        return QStringLiteral("Retry");
    case Kind::Ignore:
        return QStringLiteral("Ignore");
    case Kind::Yes:
        return QStringLiteral("Yes");
    case Kind::None:
        break;
    }
    return QString();
}

// Names are matched with their case. An unknown or empty one gives Kind::None, which reads back as
// an empty string.
void BitBtn::SetGlyphKindName(const QString& name)
{
    if (name == u"OK")
        SetGlyphKind(Kind::OK);
    else if (name == u"Retry")
        SetGlyphKind(Kind::Retry);
    else if (name == u"Ignore")
        SetGlyphKind(Kind::Ignore);
    else if (name == u"Yes")
        SetGlyphKind(Kind::Yes);
    else
        SetGlyphKind(Kind::None);
}

void BitBtn::SetGlyphAbove(bool above)
{
    above_ = above;
    update();
}

void BitBtn::paintEvent(QPaintEvent* event)
{
    if (!above_ || icon().isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    // Qt places an icon only left of the text: draw the bevel, then glyph over caption.
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Emptied so that the style draws no caption or icon of its own; they would appear a second
    // time beside those painted below.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);

    const QSize glyph = iconSize();
    const QFontMetrics fm(font());
    const int gap = 2;
    // Glyph, gap and one line of text are centred as a block. With a glyph of 18, a font height of
    // 15 and a button height of 45, the total is 35, the glyph starts at 5 and the caption at 25.
    const int total = glyph.height() + gap + fm.height();
    const int top = (height() - total) / 2;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    p.drawPixmap((width() - glyph.width()) / 2, top,
                 icon().pixmap(glyph, devicePixelRatioF(), mode));
    const QRect textRect(0, top + glyph.height() + gap, width(), fm.height());
    p.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                   isEnabled(), text(), QPalette::ButtonText);
}

bool PressDefaultButton(QWidget* focus, std::initializer_list<BitBtn*> defaults)
{
    if (auto* button = qobject_cast<QPushButton*>(focus)) {
        if (button->isEnabled() && button->isVisible())
            button->click();
        // A focused push button takes the key even when it is disabled or hidden, so no default
        // button is pressed in its place.
        return true;
    }
    for (BitBtn* button : defaults) {
        // The order of the list decides between several defaults; buttons of another kind are
        // passed over.
        if (button->IsDefault() && button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}
