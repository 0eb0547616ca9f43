// A signature as a finger leaves it on the pad: one stroke on a transparent picture.
#pragma once

#include <QImage>
#include <QPainter>

inline QImage Scribble() {
    QImage image(400, 150, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 6));
    painter.drawLine(10, 140, 390, 10);
    return image;
}
