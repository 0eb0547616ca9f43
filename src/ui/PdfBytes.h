// A PDF drawn in memory, the way every document of the program is written: 600 dots per
// inch, its title, "ZIVOSales" as its maker.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>
#include <QString>

#include <functional>

inline QByteArray PdfBytes(const QString& title, const std::function<void(QPdfWriter&)>& draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("ZIVOSales"));
        draw(writer);
    }
    return bytes;
}
