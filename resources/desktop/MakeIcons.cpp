// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's scalable icon (resources/desktop/kestavo.svg) as the PNG files of
// the desktop's icon theme, which the program's own window icon is also made of: every
// size drawn from the vector picture, none scaled from another.
//
// Usage: MakeIcons <icon.svg> <output folder> <name>
//   writes <output folder>/<size>x<size>/apps/<name>.png for 16, 24, 32, 48, 64, 128, 256

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <icon.svg> <output folder> <name>\n", argv[0]);
        return 2;
    }
    QSvgRenderer icon(QString::fromLocal8Bit(argv[1]));
    if (!icon.isValid() || icon.viewBox().width() != icon.viewBox().height()) {
        std::fprintf(stderr, "%s: not a square SVG picture\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.render(&painter);
        painter.end();
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) ||
            !image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
