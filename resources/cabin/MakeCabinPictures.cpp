// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the two cabin pictures of the picture library at build time: a generic wide-body
// cabin seen from above, nose to the left, for the main window's 505 x 161 picture area.
// "FIRST" is the three-class cabin (10 first, 34 business, 153 economy seats), "SECOND"
// the two-class cabin (30 business, 192 economy seats). Shapes only, no text, so the
// result does not depend on the fonts of the build machine.
//
// Usage: MakeCabinPictures <output folder>  (writes FIRST.png and SECOND.png)

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 505;
constexpr int kHeight = 161;
constexpr double kCentre = kHeight / 2.0;

// Fuselage: outer half height, the cabin wall inset, and where the nose and tail cones
// meet the straight section.
constexpr double kHalfHeight = 50;
constexpr double kWall = 5;
constexpr double kNoseEnd = 70;
constexpr double kTailStart = 440;
constexpr double kTailTip = 500;

const QColor kSky(0xe4, 0xea, 0xf0);
const QColor kOutline(0x5f, 0x6b, 0x78);
const QColor kSkin(0xfb, 0xfb, 0xfa);
const QColor kWing(0xc7, 0xce, 0xd6);
const QColor kFloor(0xf2, 0xee, 0xe6);
const QColor kService(0xb6, 0xbd, 0xc5);
const QColor kGlass(0x3d, 0x4a, 0x5a);

struct SeatClass {
    QColor seat;
    QColor back;
    double seatWidth;  // across the cabin
    double seatLength; // along the cabin
    double aisle;
};

const SeatClass kFirst{QColor(0x8e, 0x33, 0x3d), QColor(0x5c, 0x1f, 0x27), 15, 15, 12};
const SeatClass kBusiness{QColor(0x2f, 0x5f, 0x8f), QColor(0x1d, 0x3c, 0x5c), 11, 11, 9};
const SeatClass kEconomy{QColor(0x4a, 0x86, 0x6a), QColor(0x2f, 0x5a, 0x46), 7.5, 7, 9};

// One row across the cabin: the seats of the left, centre and right blocks.
struct Row {
    int left, centre, right;
    int Seats() const { return left + centre + right; }
};

// A block of rows of one class, with a service area (galley, lavatories, doors) in front.
struct Section {
    const SeatClass* seatClass;
    double serviceLength;
    double pitch;
    std::vector<Row> rows;
};

std::vector<Row> Rows(int count, Row row)
{
    return std::vector<Row>(size_t(count), row);
}

QPainterPath FuselageOutline()
{
    const double top = kCentre - kHalfHeight;
    const double bottom = kCentre + kHalfHeight;
    QPainterPath path;
    path.moveTo(kNoseEnd, top);
    path.lineTo(kTailStart, top);
    path.cubicTo(kTailStart + 30, top, kTailTip - 8, kCentre - 12, kTailTip, kCentre - 4);
    path.lineTo(kTailTip, kCentre + 4);
    path.cubicTo(kTailTip - 8, kCentre + 12, kTailStart + 30, bottom, kTailStart, bottom);
    path.lineTo(kNoseEnd, bottom);
    path.cubicTo(30, bottom, 6, kCentre + 22, 6, kCentre);
    path.cubicTo(6, kCentre - 22, 30, top, kNoseEnd, top);
    path.closeSubpath();
    return path;
}

// A swept surface from the fuselage side out past the picture's edge (mirrored below).
void DrawSurface(QPainter& p, double rootFront, double rootBack, double tipFront, double tipBack,
                 double span)
{
    for (int side : {-1, 1}) {
        const double root = kCentre + side * (kHalfHeight - 2);
        const double tip = kCentre + side * span;
        QPainterPath path;
        path.moveTo(rootFront, root);
        path.lineTo(tipFront, tip);
        path.lineTo(tipBack, tip);
        path.lineTo(rootBack, root);
        path.closeSubpath();
        p.setBrush(kWing);
        p.drawPath(path);
    }
}

void DrawEngines(QPainter& p)
{
    for (int side : {-1, 1}) {
        const QRectF pod(226, kCentre + side * 69 - 6, 34, 12);
        p.setBrush(QColor(0xa9, 0xb1, 0xba));
        p.drawRoundedRect(pod, 5, 5);
        p.setBrush(kGlass);
        p.drawRoundedRect(QRectF(pod.left(), pod.top() + 2, 4, pod.height() - 4), 1.5, 1.5);
    }
}

void DrawSeat(QPainter& p, const SeatClass& c, double x, double y)
{
    p.setBrush(c.seat);
    p.drawRoundedRect(QRectF(x, y, c.seatLength, c.seatWidth), 1.5, 1.5);
    // The back rest on the aft side: the seats face the nose.
    const double back = c.seatLength * 0.3;
    p.setBrush(c.back);
    p.drawRoundedRect(QRectF(x + c.seatLength - back, y, back, c.seatWidth), 1, 1);
}

// Places the blocks of one row: the side blocks against the walls, the centre block in
// the middle; the aisles are what lies between.
void DrawRow(QPainter& p, const SeatClass& c, double x, const Row& row, int widestCentre)
{
    const double gap = 1;
    auto block = [&](int seats, double top) {
        for (int i = 0; i < seats; ++i)
            DrawSeat(p, c, x, top + i * (c.seatWidth + gap));
    };
    auto width = [&](int seats) { return seats * c.seatWidth + (seats - 1) * gap; };
    const double centreWidth = width(widestCentre);
    const double centreTop = kCentre - centreWidth / 2;
    block(row.left, centreTop - c.aisle - width(row.left));
    block(row.centre, kCentre - width(row.centre) / 2);
    block(row.right, centreTop + centreWidth + c.aisle);
}

void DrawService(QPainter& p, double x, double length)
{
    const double inner = kHalfHeight - kWall;
    p.setBrush(kService);
    // Galley and lavatory blocks at the sides, the cross aisle between them.
    p.drawRect(QRectF(x + 1, kCentre - inner + 1, length - 2, inner * 0.42));
    p.drawRect(QRectF(x + 1, kCentre + inner * 0.58 - 1, length - 2, inner * 0.42));
    // Doors: a dark mark in both walls.
    p.setBrush(kGlass);
    const double door = std::min(8.0, length - 4);
    const double mid = x + (length - door) / 2;
    p.drawRect(QRectF(mid, kCentre - kHalfHeight - 0.5, door, kWall));
    p.drawRect(QRectF(mid, kCentre + kHalfHeight - kWall + 0.5, door, kWall));
}

QImage Paint(const std::vector<Section>& sections)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(kSky);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kOutline, 1));

    DrawSurface(p, 196, 292, 292, 330, 100); // wings, cut off at the picture's edges
    DrawSurface(p, 446, 484, 482, 500, 74);  // tailplane
    DrawEngines(p);

    const QPainterPath outline = FuselageOutline();
    p.setBrush(kSkin);
    p.drawPath(outline);

    // Cockpit windows.
    p.setBrush(kGlass);
    for (int side : {-1, 1})
        p.drawRoundedRect(QRectF(22, kCentre + side * 11 - 5, 9, 10), 2, 2);

    // Cabin floor from the front galley to the end of the rear one, clipped to the
    // fuselage so that the tail cone narrows it.
    const double front = kNoseEnd + 6;
    const double rearGalley = 16;
    double length = rearGalley;
    for (const Section& s : sections)
        length += s.serviceLength + s.pitch * double(s.rows.size());
    const double inner = kHalfHeight - kWall;
    p.save();
    p.setClipPath(outline);
    p.setBrush(kFloor);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(front, kCentre - inner, length, 2 * inner));
    p.restore();

    p.setPen(QPen(kOutline.darker(120), 0.6));
    double x = front;
    for (const Section& s : sections) {
        DrawService(p, x, s.serviceLength);
        x += s.serviceLength;
        int widestCentre = 0;
        for (const Row& r : s.rows)
            widestCentre = std::max(widestCentre, r.centre);
        for (const Row& r : s.rows) {
            DrawRow(p, *s.seatClass, x + (s.pitch - s.seatClass->seatLength) / 2, r, widestCentre);
            x += s.pitch;
        }
    }
    DrawService(p, x, rearGalley);
    p.end();
    return image;
}

int Count(const Section& s)
{
    int seats = 0;
    for (const Row& r : s.rows)
        seats += r.Seats();
    return seats;
}

// The seat counts are the program's seat limits; a plan that does not match them must not
// reach the library.
bool Check(const char* name, const std::vector<Section>& sections, const std::vector<int>& seats)
{
    for (size_t i = 0; i < sections.size(); ++i) {
        if (Count(sections[i]) != seats[i]) {
            std::fprintf(stderr, "%s: section %zu has %d seats, expected %d\n", name, i,
                         Count(sections[i]), seats[i]);
            return false;
        }
    }
    return true;
}

void AppendBigEndian(QByteArray& out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char(value >> shift));
}

quint32 Crc32(QByteArrayView bytes)
{
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void AppendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    AppendBigEndian(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    AppendBigEndian(out, Crc32(typed));
}

// The picture as a PNG whose rows carry no filter. The program decodes a cabin picture at
// start-up and at every layout switch, and undoing the row filters that Qt's own writer
// chooses was two thirds of that decoding; unfiltered rows even compress smaller here.
QByteArray UnfilteredPng(const QImage& picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QByteArray rows;
    for (int y = 0; y < rgba.height(); ++y) {
        rows.append('\0'); // filter type None
        rows.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
    }
    QByteArray header;
    AppendBigEndian(header, quint32(rgba.width()));
    AppendBigEndian(header, quint32(rgba.height()));
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, filtering, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", qCompress(rows, 9).sliced(4)); // a zlib stream after its size
    AppendChunk(png, "IEND", QByteArray());
    return png;
}

bool Save(const QImage& image, const QString& folder, const char* name)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    const QByteArray png = UnfilteredPng(image);
    // The file must read back as exactly what was painted, or the build stops here.
    QImage back;
    if (!back.loadFromData(png, "PNG") || back.convertToFormat(QImage::Format_ARGB32) !=
                                              image.convertToFormat(QImage::Format_ARGB32)) {
        std::fprintf(stderr, "%s does not read back as painted\n", qPrintable(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) < 0 ||
        !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // First 1-2-1 (the last row at the walls only), business 2-2-2 (the last row without
    // its centre pair), economy 3-3-3.
    std::vector<Row> business34 = Rows(5, {2, 2, 2});
    business34.push_back({2, 0, 2});
    const std::vector<Section> threeClass = {
        {&kFirst, 10, 20,
         [] {
             std::vector<Row> rows = Rows(2, {1, 2, 1});
             rows.push_back({1, 0, 1});
             return rows;
         }()},
        {&kBusiness, 12, 14, business34},
        {&kEconomy, 14, 10, Rows(17, {3, 3, 3})},
    };
    // Business 2-2-2, economy 3-3-3 with a last row of three at the centre; the economy
    // rows are spread over the room that first class leaves.
    std::vector<Row> economy192 = Rows(21, {3, 3, 3});
    economy192.push_back({0, 3, 0});
    const std::vector<Section> twoClass = {
        {&kBusiness, 10, 14, Rows(5, {2, 2, 2})},
        {&kEconomy, 14, 11, economy192},
    };

    if (!Check("FIRST", threeClass, {10, 34, 153}) || !Check("SECOND", twoClass, {30, 192}))
        return 1;
    return Save(Paint(threeClass), folder, "FIRST") && Save(Paint(twoClass), folder, "SECOND") ? 0
                                                                                               : 1;
}
