// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScrollBar.h"

#include "controls/Guard.h"
#include "platform/AppError.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setPageStep(1);
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBar::UserMoved);
}

void ScrollBar::SetMax(int max)
{
    // Lowering the maximum can move the position: at 9, SetMax(5) clamps it to 5 and runs
    // OnChange.
    SetParams(Position(), Min(), max);
}

void ScrollBar::SetPosition(int position)
{
    SetParams(position, Min(), Max());
}

void ScrollBar::SetParams(int position, int min, int max)
{
    EndChainIfFailed();
    if (max < min)
        throw AppError(QStringLiteral("Scrollbar property out of range"));
    // Taken before setRange, which can itself move the value and so hide the change from the
    // comparison below.
    const int old = Position();
    const int clamped = std::clamp(position, min, max);
    {
        // Keeps valueChanged from reaching UserMoved, which would run OnChange a second time; the
        // block ends before the handler is called.
        const QSignalBlocker blocker(this);
        setRange(min, max);
        setValue(clamped);
    }
    if (clamped != old) {
        setEnabled(true);
        if (OnChange)
            OnChange(this);
    }
}

void ScrollBar::keyPressEvent(QKeyEvent* event)
{
    // Qt's horizontal scroll bar takes Left and Right the wrong way round (it inverts its
    // keys as a vertical one needs).
    const int key = event->key();
    // Arrows on the numeric keypad carry KeypadModifier and still count as plain; with Ctrl, Shift
    // or Alt the key goes to Qt.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        triggerAction(key == Qt::Key_Left ? SliderSingleStepSub : SliderSingleStepAdd);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

void ScrollBar::UserMoved()
{
    RunGuarded([this] {
        setEnabled(true);
        if (OnChange)
            OnChange(this);
    });
}
