/*
 * Implements the layout value types. The paper is always A4, turned for landscape and reduced by
 * the margins. Factory functions build each kind of item with a default style, and the with*
 * builders return changed copies, so items can be set up in one chained expression. The layout
 * keeps captions and row sources in tables keyed by name.
 */
#include "reportlayout.h"

#include <QPageSize>

QSizeF PageSetup::paperSize() const
{
    const QSizeF portrait = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // A4 is 210×297 mm; landscape swaps this to 297×210.
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QRectF PageSetup::printableArea() const
{
    // Example: portrait with the default 10 mm margins gives a 190×277 rectangle at (10, 10).
    return QRectF(QPointF(), paperSize()).marginsRemoved(margins);
}

QFont ReportFont::toQFont() const
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

ReportItem ReportItem::text(const QRectF &rect, const QString &text)
{
    return {rect, FixedText{text}, {}};
}

ReportItem ReportItem::caption(const QRectF &rect, const QString &name)
{
    return {rect, Caption{name}, {}};
}

ReportItem ReportItem::field(const QRectF &rect, const QString &source, const QString &column,
                             const QString &pattern)
{
    return {rect, DataField{source, column, pattern}, {}};
}

ReportItem ReportItem::picture(const QRectF &rect, const QImage &image)
{
    return {rect, Picture{image}, {}};
}

ReportItem ReportItem::cell(const QRectF &rect, FrameSides sides, qreal width)
{
    // An empty fixed text, so the item draws only its frame.
    return text(rect, {}).withFrame(sides, width);
}

ReportItem ReportItem::withFont(const ReportFont &font) const
{
    // Each builder edits a copy, so ReportItem::text(r, t).withFont(f).withFrame(s) leaves every
    // intermediate value unchanged.
    ReportItem item = *this;
    item.style.font = font;
    return item;
}

ReportItem ReportItem::withAlignment(Qt::Alignment alignment) const
{
    ReportItem item = *this;
    item.style.alignment = alignment;
    return item;
}

ReportItem ReportItem::withWordWrap(bool wrap) const
{
    ReportItem item = *this;
    item.style.wordWrap = wrap;
    return item;
}

ReportItem ReportItem::withFrame(FrameSides sides, qreal width) const
{
    ReportItem item = *this;
    item.style.frame = {sides, width};
    return item;
}

ReportItem ReportItem::withShrinkToFit(qreal minimumPointSize) const
{
    ReportItem item = *this;
    item.style.fit.minimumPointSize = minimumPointSize;
    return item;
}

ReportItem ReportItem::asFigure() const
{
    ReportItem item = *this;
    item.style.fit.figure = true;
    return item;
}

ReportItem ReportItem::withGrowingBand() const
{
    ReportItem item = *this;
    item.style.fit.growsBand = true;
    return item;
}

bool ReportItem::isFigure() const
{
    const auto *field = std::get_if<DataField>(&content);
    // A data field with a non-empty pattern is a figure even when it was never marked; any other
    // content counts only when marked.
    return style.fit.figure || (field && !field->pattern.isEmpty());
}

ReportLayout::ReportLayout(QPageLayout::Orientation orientation)
{
    m_page.orientation = orientation;
}

void ReportLayout::setCaption(const QString &name, const QString &text)
{
    // Setting the same name again replaces the earlier text.
    m_captions.insert(name, text);
}

void ReportLayout::setSource(const QString &name, std::shared_ptr<const RowSource> source)
{
    // The layout shares ownership of the source; the same name replaces the earlier source.
    m_sources.insert(name, std::move(source));
}

const RowSource *ReportLayout::source(const QString &name) const
{
    // A missing name yields an empty shared_ptr, so the result is null.
    return m_sources.value(name).get();
}
