/*
 * Writes text blocks one under another into a single report band. Every call places its item at
 * the band's current height and then raises that height by the space the item takes, so the band's
 * height is the write position and blocks print in call order. Each height comes from measuring
 * the word-wrapped text at the width it gets.
 */
#include "sheetwriter.h"

#include "platform/report/textfit.h"

namespace {

// Strip left of a numbered paragraph that holds its right-aligned number.
constexpr qreal numberWidth = 7;

} // namespace

qreal printedTextHeight(const QString &text, const QFont &font, qreal width)
{
    return printedTextSize(text, font, Qt::TextWordWrap, width).height();
}

SheetWriter::SheetWriter(ReportBand &band, qreal width, const ReportFont &font)
    : m_band(band)
    , m_width(width)
    , m_font(font)
{}

void SheetWriter::heading(const QString &text)
{
    ReportFont bold = m_font;
    bold.bold = true;
    addWrapped(0, text, bold, Qt::AlignHCenter | Qt::AlignTop);
}

void SheetWriter::paragraph(const QString &text)
{
    addWrapped(0, text, m_font, Qt::AlignLeft | Qt::AlignTop);
}

void SheetWriter::numbered(int number, const QString &text)
{
    const qreal top = m_band.height;
    addWrapped(numberWidth, text, m_font, Qt::AlignLeft | Qt::AlignTop);
    // Built after the text, so the number's cell is as high as the wrapped paragraph.
    const QRectF numberRect(0, top, numberWidth, m_band.height - top);
    m_band.items.append(ReportItem::text(numberRect, QStringLiteral("%1.").arg(number))
                            .withFont(m_font)
                            .withAlignment(Qt::AlignRight | Qt::AlignTop));
}

void SheetWriter::space(qreal height)
{
    m_band.height += height;
}

void SheetWriter::addWrapped(qreal left, const QString &text, const ReportFont &font,
                             Qt::Alignment alignment)
{
    const qreal width = m_width - left;
    // Measured at the item's width less reportTextPadding on each side.
    const qreal height = printedTextHeight(text, font.toQFont(), width - 2 * reportTextPadding);
    m_band.items.append(ReportItem::text({left, m_band.height, width, height}, text)
                            .withFont(font)
                            .withAlignment(alignment)
                            .withWordWrap());
    m_band.height += height;
}
