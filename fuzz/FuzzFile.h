// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The fuzz targets read through the real file layer, so each input becomes a file in a
// scratch folder of the process's own, made once and removed at exit.
QString ScratchFile(const char* name);
void WriteWhole(const QString& path, const QByteArray& bytes);
QByteArray ReadWhole(const QString& path);

// A check that failed: the input is a finding. Aborts, so that libFuzzer keeps the input.
[[noreturn]] void Finding(const char* what);
