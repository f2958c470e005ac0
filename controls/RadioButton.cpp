#include "controls/RadioButton.h"

#include "controls/Guard.h"

#include <QSignalBlocker>

RadioButton::RadioButton(QWidget* parent) : QRadioButton(parent)
{
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this,
            [this] { RunGuarded([this] { SetChecked(true); }); });
}

void RadioButton::SetChecked(bool checked)
{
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
