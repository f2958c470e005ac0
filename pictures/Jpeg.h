// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a JPEG held in memory with libjpeg (not Qt's image plugins), as 24-bit RGB.
// Data that libjpeg cannot decode cleanly - empty, garbage, truncated, or data it could
// only read with a warning - gives a null image; it never ends the program.
QImage DecodeJpeg(const QByteArray& data);
