// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/Widgets.h"

#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/form1/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

QString CaptionOf(QWidget* control)
{
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(control))
        return g->title();
    if (auto* l = qobject_cast<QLabel*>(control))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return e->text();
    return QString();
}

QWidget* WindowNamed(const QString& name)
{
    if (name.compare(u"settings", Qt::CaseInsensitive) == 0)
        return Form3;
    if (name.compare(u"about", Qt::CaseInsensitive) == 0)
        return Form2;
    if (name.compare(u"main", Qt::CaseInsensitive) == 0)
        return Form1;
    qFatal("No window is named %s", qPrintable(name));
}

QStringList TabChain(QWidget* first, QWidget* within)
{
    QStringList chain;
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && within->isAncestorOf(w))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first && chain.size() < 100);
    return chain;
}

void ChooseLanguage(bool english)
{
    if (english)
        Form1->English1Click(Form1->English1);
    else
        Form1->N1Click(Form1->N1);
}
