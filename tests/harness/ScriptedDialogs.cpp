// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/ScriptedDialogs.h"

void ScriptedDialogs::Record(ShownBox::Kind kind, const QString& text)
{
    const ShownBox box{kind, text};
    boxes_.append(box);
    if (onBox)
        onBox(box);
}

void ScriptedDialogs::Information(const QString& text)
{
    Record(ShownBox::Kind::Information, text);
}

void ScriptedDialogs::Message(const QString& text)
{
    Record(ShownBox::Kind::Message, text);
}

void ScriptedDialogs::Error(const QString& text)
{
    Record(ShownBox::Kind::Error, text);
}

QString ScriptedDialogs::Execute(QFileDialog& dialog)
{
    if (inspectFileDialog)
        inspectFileDialog(dialog);
    if (fileAnswers.isEmpty()) {
        problems_.append(QStringLiteral("a file dialog was shown with no scripted answer"));
        return QString();
    }
    return fileAnswers.takeFirst();
}

QList<ShownBox> ScriptedDialogs::TakeBoxes()
{
    return std::exchange(boxes_, {});
}

QStringList ScriptedDialogs::Problems() const
{
    QStringList all = problems_;
    for (const ShownBox& box : boxes_)
        all.append(QStringLiteral("a box nobody checked: %1").arg(box.text));
    return all;
}

void ScriptedDialogs::Reset()
{
    boxes_.clear();
    problems_.clear();
    fileAnswers.clear();
    inspectFileDialog = nullptr;
    onBox = nullptr;
}
