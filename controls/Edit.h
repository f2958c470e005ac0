// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <optional>
#include <variant>

// A read-only value field: its text is the storage of one value of the load sheet.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);

    QString Text() const { return shown_; }
    void SetText(const QString& text);

    // A whole number as the field's text, and that number while the text is still the one
    // it made: read back without parsing the text again. Empty once the text has changed
    // in any other way.
    void SetNumber(int value);
    std::optional<int> Number() const { return number_; }

    // The background shown.
    QColor Color() const;
    // A system colour: a role of the palette, followed when the colour scheme changes.
    void SetColor(QPalette::ColorRole color);
    // A fixed colour, the same in every scheme.
    void SetColor(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    // What a rewrite with the text shown leaves: the caret at the start, nothing selected.
    void KeepText();
    void ApplyColor();

    std::variant<QPalette::ColorRole, QColor> color_;
    // What the colours shown were last worked out from.
    QPalette appliedScheme_;
    std::optional<std::variant<QPalette::ColorRole, QColor>> appliedColor_;
    bool applying_ = false;
    std::optional<int> number_;
    // The text shown, as the last change of it left it: Qt's own text() makes copies of
    // it each time, and the fields are read and compared many times per step.
    QString shown_;
};
