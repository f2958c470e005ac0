#pragma once

#include <QColor>
#include <QLineEdit>

// A read-only value field: its text is the storage of one value of the load sheet.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& text);

    QColor Color() const;
    void SetColor(const QColor& color);
};
