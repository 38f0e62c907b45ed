#pragma once

#include "reportlayout.h"

#include <QSizeF>

// The clear space in millimetres kept between a cell's left and right edges and its text; centred
// text in a cell without side lines may use it (it is painted about the cell's middle).
inline constexpr qreal reportTextPadding = 1.0;

// The ways an item can fail its place on the paper.
enum class Overflow {
    TooWide = 0x1,              // wider than its cell (one line, or a word longer than a line)
    TooTall = 0x2,              // more lines than its cell's height holds
    OutsidePrintableArea = 0x4, // its rectangle reaches into the margins or off the paper
};
Q_DECLARE_FLAGS(Overflows, Overflow)
Q_DECLARE_OPERATORS_FOR_FLAGS(Overflows)

// The QPainter::drawText flags an item's text is painted with.
int reportTextFlags(const ItemStyle &style);

// The size in millimetres a text takes when painted with the font and the flags, wrapped (if the
// flags say so) to the width in millimetres. Measured at printer resolution, where hinting no
// longer bends the widths.
QSizeF printedTextSize(const QString &text, const QFont &font, int flags, qreal width = 0);

// How a text is printed in a cell of the given size, after the item's fitting rules: a text that
// fits at the item's own size (wrapped, if the item wraps) keeps it; otherwise the font
// shrinks (down to its floor) until the text fits on one line, then, if the item wraps, until
// the wrapped text fits the height. A figure (style.fit.figure) never wraps. What still does not fit is said in
// overflows; a cell that grows its band does not count as too tall and says in height how tall
// it must be.
struct FittedText
{
    ReportFont font;
    bool wordWrap = false;
    qreal height = 0; // the cell's height, or more for a cell that grows its band
    Overflows overflows;
};

FittedText fitText(const QString &text, const ItemStyle &style, const QSizeF &cellSize);
