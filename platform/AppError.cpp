// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppError.h"

AppError::AppError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
