// Renders the program's 32 x 32 icon (resources/kestavo.xpm) as the PNG files of the
// desktop's icon theme. Whole multiples keep every pixel of the picture square and sharp;
// the 16-pixel one is smoothed down, as nothing sharper can be had from 32 pixels.
//
// Usage: MakeIcons <icon.xpm> <output folder> <name>
//   writes <output folder>/<size>x<size>/apps/<name>.png for 16, 32, 64, 128 and 256

#include <QDir>
#include <QImage>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <icon.xpm> <output folder> <name>\n", argv[0]);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]), "XPM");
    if (icon.isNull() || icon.size() != QSize(32, 32)) {
        std::fprintf(stderr, "%s: not a 32 x 32 XPM picture\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (const int size : {16, 32, 64, 128, 256}) {
        const Qt::TransformationMode mode =
            size < 32 ? Qt::SmoothTransformation : Qt::FastTransformation;
        const QImage scaled = icon.convertToFormat(QImage::Format_ARGB32)
                                  .scaled(size, size, Qt::IgnoreAspectRatio, mode);
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !scaled.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
