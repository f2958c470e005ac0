// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/Dialogs.h"

#include <QStringList>

// Answers every file dialog with one file name; a message box is never expected in a
// benchmark, so each one is kept to be reported as a fault.
class BenchDialogs final : public DialogService {
public:
    void Information(const QString& text) override { boxes.append(text); }
    void Message(const QString& text) override { boxes.append(text); }
    void Error(const QString& text) override { boxes.append(text); }
    QString Execute(QFileDialog&) override { return answer; }

    QString answer;
    QStringList boxes;
};
