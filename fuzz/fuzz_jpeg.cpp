// SPDX-License-Identifier: GPL-3.0-or-later
// The About picture's JPEG decoder: any bytes give a picture or a null image, never a
// crash or an exit.

#include "FuzzFile.h"
#include "pictures/Jpeg.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Not copied: a read one byte past the input is caught.
    const QImage image =
        DecodeJpeg(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!image.isNull() && image.format() != QImage::Format_RGB888)
        Finding("a decoded picture is not 24-bit RGB");
    return 0;
}
