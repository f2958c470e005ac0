// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FileIcon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {
class FileIconEngine : public QIconEngine {
public:
    explicit FileIconEngine(QMap<int, QString> files) : files_(std::move(files)) {}

    QIconEngine* clone() const override { return new FileIconEngine(files_); }
    QString key() const override { return QStringLiteral("KestavoFileIcon"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : files_.keys())
            sizes.append(QSize(size, size));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = Nearest(std::min(size.width(), size.height()));
        return side > 0 ? QSize(side, side).boundedTo(size) : QSize();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = Nearest(std::min(size.width(), size.height()));
        if (side <= 0)
            return QPixmap();
        // The format named by the file's suffix: probing would load every image plugin.
        const QString file = files_.value(side);
        QImageReader reader(file, file.section(u'.', -1).toLatin1());
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull())
            return QPixmap();
        // Only ever made smaller: a large size asked of a small file stays sharp at its own.
        const QSize fitted = image.size().boundedTo(size);
        return QPixmap::fromImage(fitted == image.size() ? image
                                                         : image.scaled(fitted, Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device()->devicePixelRatioF();
        const QPixmap pm = pixmap(rect.size() * scale, mode, state);
        painter->drawPixmap(rect, pm);
    }

private:
    // The file of the smallest size at least `side`, else the largest there is; 0 when
    // there is none.
    int Nearest(int side) const
    {
        const auto at = files_.lowerBound(side);
        if (at != files_.cend())
            return at.key();
        return files_.isEmpty() ? 0 : files_.lastKey();
    }

    QMap<int, QString> files_;
};
} // namespace

QIcon IconFromFiles(const QMap<int, QString>& filesBySize)
{
    return QIcon(new FileIconEngine(filesBySize));
}
