// SPDX-License-Identifier: GPL-3.0-or-later
// The cabin picture library's loader: every offset and size checked before use, and the
// pictures taken from whatever it accepted.

#include "FuzzFile.h"
#include "pictures/PictureLibrary.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Not copied: a read one byte past the input is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const PictureLibrary library = PictureLibrary::FromBytes(bytes);
    const QImage first = library.Picture(QStringLiteral("FIRST"));
    const QImage second = library.Picture(QStringLiteral("second"));
    if (!library.IsLoaded() && (!first.isNull() || !second.isNull()))
        Finding("a library that was not loaded gave a picture");
    return 0;
}
