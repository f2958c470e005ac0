// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/Jpeg.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h expects FILE and size_t to be declared before it
#include <jpeglib.h>

namespace {

// Larger than any picture of the program by far; a header that claims more is garbage.
constexpr unsigned long long kMaxPixels = 1ULL << 26;

// libjpeg reports errors through callbacks in C: error_exit must not return, and its
// default calls exit(). Ours jumps back to the decoder instead. The state lives outside
// the function that calls setjmp, so nothing there is left indeterminate by the jump.
struct Decoder {
    jpeg_error_mgr err{};
    std::jmp_buf jump{};
    jpeg_decompress_struct info{};
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    // err is the first member, so the error manager's address is the Decoder's.
    auto* decoder = reinterpret_cast<Decoder*>(info->err);
    std::longjmp(decoder->jump, 1);
}

void EmitMessage(j_common_ptr info, int level)
{
    // A warning means corrupt or missing data (a truncated file among them): libjpeg
    // would fill the rest with grey. Our pictures are our own, so a half-decoded one is
    // a broken one - treat it as a failure and show nothing. Trace messages are ignored.
    if (level < 0)
        ErrorExit(info);
}

void OutputMessage(j_common_ptr)
{
    // The program keeps no log, and stderr is nobody's reader here.
}

// Only plain data and `out` (owned by the caller) live across the setjmp; libjpeg's own
// allocations are released by jpeg_destroy_decompress on both paths.
void Decode(Decoder& d, const unsigned char* bytes, unsigned long size, QImage& out)
{
    d.info.err = jpeg_std_error(&d.err);
    d.err.error_exit = ErrorExit;
    d.err.emit_message = EmitMessage;
    d.err.output_message = OutputMessage;
    if (setjmp(d.jump)) {
        jpeg_destroy_decompress(&d.info);
        out = QImage();
        return;
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, bytes, size);
    jpeg_read_header(&d.info, TRUE);
    if (static_cast<unsigned long long>(d.info.image_width) * d.info.image_height > kMaxPixels)
        ErrorExit(reinterpret_cast<j_common_ptr>(&d.info));
    d.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.info);

    const JDIMENSION width = d.info.output_width;
    const JDIMENSION height = d.info.output_height;
    if (d.info.output_components != 3)
        ErrorExit(reinterpret_cast<j_common_ptr>(&d.info));
    out = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
    if (out.isNull()) // out of memory
        ErrorExit(reinterpret_cast<j_common_ptr>(&d.info));
    while (d.info.output_scanline < height) {
        JSAMPROW row = out.scanLine(static_cast<int>(d.info.output_scanline));
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    jpeg_destroy_decompress(&d.info);
}

} // namespace

QImage DecodeJpeg(const QByteArray& data)
{
    QImage image;
    if (data.isEmpty())
        return image;
    Decoder decoder;
    Decode(decoder, reinterpret_cast<const unsigned char*>(data.constData()),
           static_cast<unsigned long>(data.size()), image);
    return image;
}
