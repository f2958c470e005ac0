// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Glyphs.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <utility>

namespace {
constexpr int kSize = 18;

using Painting = std::function<void(QPainter&)>;

// A glyph is painted only when a size of it is asked for, at that size (36 pixels on a
// screen scaled by 2, so that it stays sharp there instead of being blown up), and kept:
// a window that stays hidden costs nothing, a button on a plain screen one picture.
class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(Painting paint) : paint_(std::move(paint)) {}

    QIconEngine* clone() const override { return new GlyphEngine(paint_); }
    QString key() const override { return QStringLiteral("KestavoGlyph"); }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(kSize, kSize)};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // A disabled button shows a grey version of its glyph; other modes the glyph.
        const bool grey = mode == QIcon::Disabled;
        const QString key = QStringLiteral("%1x%2%3")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(grey ? QStringLiteral("d") : QString());
        QPixmap& pm = drawn_[key];
        if (pm.isNull()) {
            pm = QPixmap(size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            if (grey) {
                p.setOpacity(0.35);
                p.drawPixmap(0, 0, pixmap(size, QIcon::Normal, QIcon::Off));
            } else {
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(qreal(size.width()) / kSize, qreal(size.height()) / kSize);
                paint_(p);
            }
        }
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device()->devicePixelRatioF();
        painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
    }

private:
    Painting paint_;
    QHash<QString, QPixmap> drawn_;
};

QIcon Draw(Painting paint)
{
    return QIcon(new GlyphEngine(std::move(paint)));
}

void Tick(QPainter& p, const QColor& color)
{
    QPainterPath path;
    path.moveTo(3, 9.5);
    path.lineTo(7.5, 14);
    path.lineTo(15, 4);
    p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}
} // namespace

QIcon OkGlyph()
{
    return Draw([](QPainter& p) { Tick(p, QColor(0, 128, 0)); });
}

QIcon YesGlyph()
{
    return Draw([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 240, 220));
        p.drawEllipse(QRectF(1, 1, 16, 16));
        Tick(p, QColor(0, 110, 0));
    });
}

QIcon RetryGlyph()
{
    return Draw([](QPainter& p) {
        p.setPen(QPen(QColor(0, 70, 160), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(3, 3, 12, 12), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(10.5, 1.5);
        head.lineTo(15.5, 3.5);
        head.lineTo(11.5, 7.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 70, 160));
        p.drawPath(head);
    });
}

QIcon IgnoreGlyph()
{
    return Draw([](QPainter& p) {
        // A door with an arrow leading out of it.
        p.setPen(QPen(QColor(90, 60, 30), 1.5));
        p.setBrush(QColor(200, 160, 110));
        p.drawRect(QRectF(2.5, 2.5, 8, 13));
        p.setPen(QPen(QColor(160, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(8, 9), QPointF(16, 9));
        p.drawLine(QPointF(13, 6), QPointF(16, 9));
        p.drawLine(QPointF(13, 12), QPointF(16, 9));
    });
}
