// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
constexpr int kSize = 18;

QIcon Draw(const std::function<void(QPainter&)>& paint)
{
    // Painted again for scaled screens, so that a glyph stays sharp there instead of being
    // blown up from 18 pixels; the icon picks the nearest and scales other factors down.
    QIcon icon;
    for (const int scale : {1, 2, 3}) {
        QPixmap pm(kSize * scale, kSize * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            paint(p);
        }
        icon.addPixmap(pm);
        // A disabled button shows a grey version of its glyph.
        QPixmap grey(pm.size());
        grey.setDevicePixelRatio(scale);
        grey.fill(Qt::transparent);
        {
            QPainter p(&grey);
            p.setOpacity(0.35);
            p.drawPixmap(0, 0, pm);
        }
        icon.addPixmap(grey, QIcon::Disabled);
    }
    return icon;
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
