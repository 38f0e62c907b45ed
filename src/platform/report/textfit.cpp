#include "textfit.h"

#include <QFontMetricsF>
#include <QImage>

#include <optional>

namespace {

constexpr qreal measuringDpi = 1200;
constexpr qreal millimetresPerInch = 25.4;
constexpr qreal dotsPerMillimetre = measuringDpi / millimetresPerInch;
// Rounding in the measuring, far below what shows on paper.
constexpr qreal tolerance = 0.01;
// Shrunk fonts go in tenths of a point.
constexpr int stepsPerPoint = 10;

const QImage &measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(dotsPerMillimetre * 1000);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// The padding keeps text off a cell's side lines. Centred text is painted about the cell's
// middle, so without side lines it may take the padding as well and still stay between the
// cell's edges: a quotation mark or "20" in a narrow cell of a date line.
bool mayUsePadding(const ItemStyle &style)
{
    return (style.alignment & Qt::AlignHCenter)
           && !(style.frame.sides & (FrameSide::Left | FrameSide::Right));
}

class CellFitter
{
public:
    CellFitter(const QString &text, const ItemStyle &style, const QSizeF &cellSize)
        : m_text(text)
        , m_style(style)
        , m_room(cellSize.width() - 2 * reportTextPadding, cellSize.height())
        , m_widthLimit(m_room.width() + (mayUsePadding(style) ? 2 * reportTextPadding : 0))
    {}

    QSizeF measure(int steps, bool wrap) const
    {
        ItemStyle style = m_style;
        style.wordWrap = wrap;
        return printedTextSize(m_text, fontAt(steps).toQFont(), reportTextFlags(style),
                               m_room.width());
    }

    Overflows overflows(const QSizeF &size) const
    {
        Overflows result;
        if (size.width() > m_widthLimit + tolerance)
            result |= Overflow::TooWide;
        if (size.height() > m_room.height() + tolerance)
            result |= Overflow::TooTall;
        return result;
    }

    // The largest font size from the floor up to the item's own at which the text fits.
    std::optional<int> largestFittingSize(bool wrap) const
    {
        auto fits = [&](int steps) { return !overflows(measure(steps, wrap)); };
        if (fits(naturalSize()))
            return naturalSize();
        int low = floorSize();
        int high = naturalSize(); // does not fit
        if (low >= high || !fits(low))
            return std::nullopt;
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        return low;
    }

    ReportFont fontAt(int steps) const
    {
        ReportFont font = m_style.font;
        if (steps != naturalSize())
            font.pointSize = qreal(steps) / stepsPerPoint;
        return font;
    }

    int naturalSize() const { return qRound(m_style.font.pointSize * stepsPerPoint); }
    int floorSize() const
    {
        const qreal floor = m_style.fit.minimumPointSize;
        return floor > 0 ? qMin(naturalSize(), qCeil(floor * stepsPerPoint)) : naturalSize();
    }

    qreal roomHeight() const { return m_room.height(); }

private:
    const QString &m_text;
    const ItemStyle &m_style;
    const QSizeF m_room;
    const qreal m_widthLimit;
};

} // namespace

int reportTextFlags(const ItemStyle &style)
{
    int flags = int(style.alignment) | Qt::TextDontClip;
    if (style.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QSizeF printedTextSize(const QString &text, const QFont &font, int flags, qreal width)
{
    const QRectF room(0, 0, width * dotsPerMillimetre, 1e6);
    const QRectF bounds = QFontMetricsF(font, &measuringDevice()).boundingRect(room, flags, text);
    return bounds.size() / dotsPerMillimetre;
}

FittedText fitText(const QString &text, const ItemStyle &style, const QSizeF &cellSize)
{
    FittedText fitted{style.font, style.wordWrap && !style.fit.figure, cellSize.height(), {}};
    if (text.isEmpty())
        return fitted;
    const CellFitter fitter(text, style, cellSize);
    // What fits on one line prints unwrapped: a text shrunk until it just fits would otherwise
    // break where the painter's measure differs from this one by a hair.
    if (!fitter.overflows(fitter.measure(fitter.naturalSize(), false))) {
        fitted.wordWrap = false;
        return fitted;
    }
    // A cell laid out to wrap keeps its own size while its text fits wrapped.
    if (fitted.wordWrap && !fitter.overflows(fitter.measure(fitter.naturalSize(), true)))
        return fitted;
    if (const std::optional<int> size = fitter.largestFittingSize(false)) {
        fitted.font = fitter.fontAt(*size);
        fitted.wordWrap = false;
        return fitted;
    }
    if (fitted.wordWrap) {
        if (const std::optional<int> size = fitter.largestFittingSize(true)) {
            fitted.font = fitter.fontAt(*size);
            return fitted;
        }
    }
    fitted.font = fitter.fontAt(fitter.floorSize());
    const QSizeF needed = fitter.measure(fitter.floorSize(), fitted.wordWrap);
    fitted.overflows = fitter.overflows(needed);
    if (style.fit.growsBand && needed.height() > fitter.roomHeight()) {
        fitted.height = needed.height();
        fitted.overflows &= ~Overflows(Overflow::TooTall);
    }
    return fitted;
}
