// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that takes the size of its text whenever the text changes; with word wrap
// its text breaks into lines within its current width and it grows in height instead.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    void SetWidth(int width);

    // Applies the autosize rule to the current text; called once after the design is built.
    void FitToText();
};
