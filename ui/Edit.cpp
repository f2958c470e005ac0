#include "ui/Edit.h"

#include "ui/Colors.h"

Edit::Edit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    SetColor(cl3DLight);
}

void Edit::SetText(const QString& text)
{
    setText(text);
    setCursorPosition(0);
}

QColor Edit::Color() const
{
    return palette().color(QPalette::Base);
}

void Edit::SetColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    setPalette(p);
}
