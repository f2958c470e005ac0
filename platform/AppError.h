// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error type of the program. Raised by the controls, the conversions and the
// file layer; caught only at the guarded entry point, which shows it in the error box.
class AppError : public std::exception {
public:
    explicit AppError(QString message);

    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
