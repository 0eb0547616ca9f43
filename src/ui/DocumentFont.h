// The one typeface of every printed document, and the core's Latin-1 texts as Qt text.
// Sizes are in tenths of a point: documents are laid out in tenths of a point on the page.
#pragma once

#include <QFont>
#include <QString>

#include <string>

inline QString DocumentText(const std::string& latin1) {
    return QString::fromLatin1(latin1.data(), qsizetype(latin1.size()));
}

inline QFont DocumentFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // No ligatures: "fi" stays two letters, so that searching and copying the text finds words.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPixelSize(int(points * 10));
    font.setBold(bold);
    return font;
}
