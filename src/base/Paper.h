// The paper a document is drawn for: an A4 sheet, or a roll of thermal paper that is as
// wide as the printer takes and is cut where the document ends.
#pragma once

struct Paper {
    double rollWidthMm = 0;  // 0 for A4

    static Paper A4() { return {}; }
    static Paper Roll(double widthMm) { return {widthMm}; }
    bool IsRoll() const { return rollWidthMm > 0; }
    // What the print head reaches: 72 mm of an 80 mm roll, 48 mm of a 58 mm one.
    double PrintableWidthMm() const { return rollWidthMm - (rollWidthMm >= 70 ? 8 : 10); }
    // The smallest text that stays readable on it: 9 pt on the wide rolls, 8 pt on the narrow ones.
    double BodyPoints() const { return rollWidthMm >= 70 ? 9 : 8; }
};

// Paper 80 mm wide or less is a roll; anything wider takes the A4 layout.
inline constexpr double kWidestRollMm = 80;
inline Paper PaperOfWidth(double widthMm) {
    return widthMm > 0 && widthMm <= kWidestRollMm + 0.5 ? Paper::Roll(widthMm) : Paper::A4();
}
