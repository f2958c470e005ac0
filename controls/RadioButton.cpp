// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/RadioButton.h"

#include "controls/Guard.h"

#include <QKeyEvent>
#include <QSignalBlocker>

RadioButton::RadioButton(QWidget* parent) : QRadioButton(parent)
{
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this,
            [this] { RunGuarded([this] { SetChecked(true); }); });
}

void RadioButton::SetChecked(bool checked)
{
    EndChainIfFailed();
    if (checked == isChecked())
        return;
    if (!checked) {
        const QSignalBlocker blocker(this);
        setChecked(false);
        return;
    }
    if (QWidget* parent = parentWidget()) {
        for (RadioButton* sibling :
             parent->findChildren<RadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (sibling != this) {
                const QSignalBlocker blocker(sibling);
                sibling->setChecked(false);
            }
        }
    }
    {
        const QSignalBlocker blocker(this);
        setChecked(true);
    }
    if (OnClick)
        OnClick(this);
}

void RadioButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    if (!arrow) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    // With Alt held the arrow belongs to the window (a menu, say), not to the group.
    if (event->modifiers() & Qt::AltModifier) {
        event->ignore();
        return;
    }
    event->accept();
    // The group is the buttons of the same parent, taken in tab order and round again
    // from either end; a disabled or hidden one is passed by.
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    QWidget* parent = parentWidget();
    for (QWidget* w = forward ? nextInFocusChain() : previousInFocusChain(); w != this;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        auto* next = qobject_cast<RadioButton*>(w);
        if (next && next->parentWidget() == parent && next->isEnabled() &&
            next->isVisibleTo(parent)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            RunGuarded([next] { next->SetChecked(true); });
            return;
        }
    }
}
