// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>
#include <functional>

// A horizontal slider with the program's rules: a range error changes nothing, the
// position is clamped into the range, and OnChange runs before a setter returns when,
// and only when, the position really changed. Program changes emit no Qt signal; user
// moves enter the handler through the guarded entry point.
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }

    void SetMax(int max);
    void SetPosition(int position);

    std::function<void(QObject*)> OnChange;

protected:
    // An arrow key moves the thumb towards the arrow.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetParams(int position, int min, int max);
    void UserMoved();
};
