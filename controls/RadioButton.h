// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRadioButton>
#include <functional>

// A radio button that reacts only when it becomes checked: checking it unchecks the
// radio buttons of the same parent silently, then runs OnClick. A click on a button
// that is already checked does nothing.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButton(QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

    std::function<void(QObject*)> OnClick;

protected:
    // Qt would toggle the state itself; the state changes only through SetChecked.
    void nextCheckState() override {}
    // An arrow key checks the next or previous button of the group, as a click does.
    void keyPressEvent(QKeyEvent* event) override;
};
