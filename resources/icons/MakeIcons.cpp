// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's scalable icon (resources/icons/kestavo.svg) as the PNG files of
// the desktop's icon theme, which the program's own window icon is also made of: every
// size drawn from a vector picture, none scaled from another. The smallest sizes have
// pictures of their own, with fewer and bolder shapes on their pixel grid: the scalable
// icon's detail turns to mud there.
//
// Usage: MakeIcons <icon.svg> <output folder> <name> [<size>=<icon for that size.svg>...]
//   writes <output folder>/<size>x<size>/apps/<name>.png for 16, 24, 32, 48, 64, 128, 256

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {
// A square picture; one drawn for a size must be drawn on that size's grid.
bool Load(QSvgRenderer& icon, const char* path, int size = 0)
{
    if (!icon.load(QString::fromLocal8Bit(path)) ||
        icon.viewBox().width() != icon.viewBox().height() ||
        (size != 0 && icon.viewBox().width() != size)) {
        std::fprintf(stderr, "%s: not a square SVG picture%s\n", path,
                     size != 0 ? " on the grid of its size" : "");
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <icon.svg> <output folder> <name> [<size>=<icon.svg>...]\n",
                     argv[0]);
        return 2;
    }
    QSvgRenderer scalable;
    if (!Load(scalable, argv[1]))
        return 1;
    std::map<int, std::unique_ptr<QSvgRenderer>> ownPictures;
    for (int i = 4; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        const int size = equals ? std::atoi(argv[i]) : 0;
        auto& icon = ownPictures[size];
        icon = std::make_unique<QSvgRenderer>();
        if (size <= 0 || !Load(*icon, equals + 1, size))
            return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const auto own = ownPictures.find(size);
        QSvgRenderer& icon = own != ownPictures.end() ? *own->second : scalable;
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
