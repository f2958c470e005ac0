// SPDX-License-Identifier: GPL-3.0-or-later
// Packs the program's icon, rendered as PNG pictures of several sizes, into the .ico file
// that the Windows executable carries: each size stored as its PNG, which Windows reads
// since Vista.
//   MakeIco OUTPUT.ico PICTURE.png...
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>

namespace {
struct Picture {
    QByteArray png;
    quint32 width = 0;
    quint32 height = 0;
};

// The size a PNG's header chunk gives; false for anything that is not a PNG.
bool ReadPicture(const QString& path, Picture& picture)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    picture.png = file.readAll();
    constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (picture.png.size() < 24 || !picture.png.startsWith(kSignature) ||
        picture.png.mid(12, 4) != "IHDR")
        return false;
    picture.width = qFromBigEndian<quint32>(picture.png.constData() + 16);
    picture.height = qFromBigEndian<quint32>(picture.png.constData() + 20);
    return picture.width >= 1 && picture.width <= 256 && picture.height >= 1 &&
           picture.height <= 256;
}

void Put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: MakeIco OUTPUT.ico PICTURE.png...\n");
        return 2;
    }
    QList<Picture> pictures;
    for (int i = 2; i < argc; ++i) {
        Picture picture;
        if (!ReadPicture(QString::fromLocal8Bit(argv[i]), picture)) {
            std::fprintf(stderr, "MakeIco: %s is no PNG picture of 1 to 256 pixels\n", argv[i]);
            return 1;
        }
        pictures.append(picture);
    }

    // The header, one directory entry a picture, then the pictures themselves.
    constexpr quint32 kHeaderSize = 6;
    constexpr quint32 kEntrySize = 16;
    QByteArray ico;
    Put16(ico, 0); // reserved
    Put16(ico, 1); // an icon, not a cursor
    Put16(ico, quint16(pictures.size()));
    quint32 offset = kHeaderSize + kEntrySize * quint32(pictures.size());
    for (const Picture& picture : pictures) {
        // 256 is written as 0: the field is a byte.
        ico.append(char(picture.width & 0xFF));
        ico.append(char(picture.height & 0xFF));
        ico.append('\0'); // no palette
        ico.append('\0'); // reserved
        Put16(ico, 1);    // colour planes
        Put16(ico, 32);   // bits per pixel
        Put32(ico, quint32(picture.png.size()));
        Put32(ico, offset);
        offset += quint32(picture.png.size());
    }
    for (const Picture& picture : pictures)
        ico += picture.png;

    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.commit()) {
        std::fprintf(stderr, "MakeIco: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
