// SPDX-License-Identifier: GPL-3.0-or-later
// The recipe of the About window's picture, resources/about/about.jpg: a generic twin-engine
// wide-body airliner seen from above, nose up, on a sky gradient; 60 x 88 pixels, three
// colour components. The window shows 57 of its 60 columns, so the aircraft is centred
// on the visible part and the cut-off columns hold only sky.
//
// Remake it with:
//   cmake --build <build dir> --target MakeAboutPicture
//   <build dir>/MakeAboutPicture resources/about/about.jpg
//
// Plain C++ and libjpeg only, so that the picture does not depend on a drawing toolkit.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 88;
constexpr int kSamples = 4;    // per pixel and axis, for smooth edges
constexpr double kAxis = 28.5; // centre of the 57 visible columns

struct Rgb {
    double r, g, b;
};

struct Point {
    double x, y;
};

// Even-odd rule; the shapes are mirrored about the aircraft's axis by the caller.
bool InPolygon(const std::vector<Point>& poly, double x, double y)
{
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// One half (right of the axis) of a symmetric shape; dx is the distance from the axis.
bool InHalf(const std::vector<Point>& half, double dx, double y)
{
    return InPolygon(half, kAxis + dx, y);
}

std::vector<Point> Offset(std::initializer_list<Point> points)
{
    std::vector<Point> out;
    for (const Point& p : points)
        out.push_back({kAxis + p.x, p.y});
    return out;
}

// Half width of the fuselage at height y: round nose, straight barrel, tapering tail.
double FuselageHalfWidth(double y)
{
    constexpr double nose = 5, barrel = 15, cone = 66, tail = 83, radius = 4.2;
    if (y < nose || y > tail)
        return -1;
    if (y < barrel) {
        const double t = (barrel - y) / (barrel - nose);
        return radius * std::sqrt(1 - t * t);
    }
    if (y < cone)
        return radius;
    return radius - (radius - 0.8) * (y - cone) / (tail - cone);
}

Rgb Sample(double x, double y)
{
    static const std::vector<Point> wing = Offset({{3, 33}, {27, 53}, {27, 57}, {3, 49}});
    static const std::vector<Point> stabiliser = Offset({{2, 68}, {12, 77}, {12, 80}, {2, 76}});
    static const std::vector<Point> engine = Offset({{10, 34}, {14, 34}, {14, 45}, {10, 45}});

    const double dx = std::abs(x - kAxis);
    const double body = FuselageHalfWidth(y);

    // From the top of the drawing down: fin, windscreen, fuselage, engines, wings, tail.
    if (dx < 0.9 && y > 67 && y < 83)
        return {190, 35, 40}; // fin, seen edge-on from above
    if (body >= 0 && dx < body) {
        if (y > 9.5 && y < 10.8 && dx < body - 1.2)
            return {40, 55, 80}; // windscreen
        return {245, 246, 248};
    }
    if (InHalf(engine, dx, y)) {
        const bool intake = y < 35.5;
        return intake ? Rgb{60, 60, 70} : Rgb{150, 155, 165};
    }
    if (InPolygon(wing, kAxis + dx, y) || InPolygon(stabiliser, kAxis + dx, y))
        return {225, 228, 234};
    // Sky: lighter near the top.
    const double t = y / kHeight;
    return {175 - 85 * t, 210 - 70 * t, 245 - 35 * t};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.jpg\n", argv[0]);
        return 2;
    }

    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgb c = Sample(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            }
            const double n = kSamples * kSamples;
            unsigned char* out = &pixels[(py * kWidth + px) * 3];
            out[0] = static_cast<unsigned char>(std::clamp(std::lround(sum.r / n), 0L, 255L));
            out[1] = static_cast<unsigned char>(std::clamp(std::lround(sum.g / n), 0L, 255L));
            out[2] = static_cast<unsigned char>(std::clamp(std::lround(sum.b / n), 0L, 255L));
        }
    }

    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err); // a failure here may end this tool: it is a build step
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[info.next_scanline * kWidth * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    if (std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
