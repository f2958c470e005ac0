// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <functional>

// A push button with a glyph of one of the standard kinds, placed left of or above its
// caption. The kinds OK and Yes make the button a default button of its window.
class BitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString glyphKind READ GlyphKindName WRITE SetGlyphKindName)
    Q_PROPERTY(bool glyphAbove READ GlyphAbove WRITE SetGlyphAbove)
public:
    enum class Kind { None, OK, Retry, Ignore, Yes };

    explicit BitBtn(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    Kind GlyphKind() const { return kind_; }
    void SetGlyphKind(Kind kind);
    QString GlyphKindName() const;
    void SetGlyphKindName(const QString& name);

    bool GlyphAbove() const { return above_; }
    void SetGlyphAbove(bool above);

    bool IsDefault() const { return kind_ == Kind::OK || kind_ == Kind::Yes; }

    std::function<void(QObject*)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_ = Kind::None;
    bool above_ = false;
};

// Enter in a window: a focused push button is pressed; otherwise the first enabled
// default button. Returns whether a button took the key.
bool PressDefaultButton(QWidget* focus, std::initializer_list<BitBtn*> defaults);
