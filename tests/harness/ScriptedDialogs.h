// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What a test saw of a message box.
struct ShownBox {
    enum class Kind { Information, Message, Error };
    Kind kind;
    QString text;
    bool operator==(const ShownBox&) const = default;
};

// Answers the program's boxes and file dialogs from a script and records what it shows.
class ScriptedDialogs final : public DialogService {
public:
    void Information(const QString& text) override;
    void Message(const QString& text) override;
    void Error(const QString& text) override;
    QString Execute(QFileDialog& dialog) override;

    // File names the next file dialogs answer, in order; "" cancels.
    QStringList fileAnswers;
    // Called with each file dialog before it answers (to check its settings).
    std::function<void(QFileDialog&)> inspectFileDialog;
    // Called when a box is shown, e.g. to look at files while the box is open.
    std::function<void(const ShownBox&)> onBox;

    // The boxes shown since the last call; a test takes what it expects.
    QList<ShownBox> TakeBoxes();
    // Problems the script met: a file dialog nobody answered, boxes nobody looked at.
    QStringList Problems() const;
    void Reset();

private:
    void Record(ShownBox::Kind kind, const QString& text);

    QList<ShownBox> boxes_;
    QStringList problems_;
};
