// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Text in the Windows-1251 code page, as the files the program writes carry it. A
// character the code page lacks becomes "?", one per character.
QByteArray ToCp1251(const QString& text);
