/*
 * Lays a ReportLayout out onto pages in two passes. Paginator first places bands from top to
 * bottom and measures each band's growth with a resolver whose page number and page count are both
 * 1. It starts a new page when a body band would reach the page footer. Once the pages are known,
 * prepareReport resolves every text with the real page number and count, fits it, and moves
 * rectangles from band-relative to paper coordinates. It then adds the page-level items and flags
 * any item outside the printable area. overflows() and dumpReport() read the finished pages.
 */
#include "preparedreport.h"

#include "numberpattern.h"

namespace {

// Merges the lambdas into one visitor, so that std::visit calls the one whose parameter matches
// the variant's alternative.
template<class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};

// Turns an item's content into the string printed on one page; the page number and count fill only
// the two engine captions.
class TextResolver
{
public:
    TextResolver(const ReportLayout &layout, int pageNumber, int pageCount)
        : m_layout(layout)
        , m_pageNumber(pageNumber)
        , m_pageCount(pageCount)
    {}

    // detailRow is -1 outside a detail band; a picture prints no text.
    QString text(const ItemContent &content, int detailRow) const
    {
        return std::visit(
            Overloaded{
                [](const FixedText &fixed) { return fixed.text; },
                [this](const Caption &caption) { return captionText(caption.name); },
                [&](const DataField &field) { return fieldValueText(field, detailRow); },
                [](const Picture &) { return QString(); },
            },
            content);
    }

private:
    QString captionText(const QString &name) const
    {
        // The engine captions win over any text set with setCaption under the same name.
        if (name == ReportLayout::pageNumberCaption)
            return QString::number(m_pageNumber);
        if (name == ReportLayout::pageCountCaption)
            return QString::number(m_pageCount);
        return m_layout.caption(name);
    }

    QString fieldValueText(const DataField &field, int detailRow) const
    {
        const RowSource *rows = m_layout.source(field.source);
        // A field naming an unknown source prints empty.
        if (!rows)
            return {};
        const bool detailSource = field.source == m_layout.band(BandKind::Detail).source;
        // Only a field over the detail band's own source follows the printed row. Example: detail
        // over "lines" at row 3; a field on "lines" reads row 3, while a field on "head" reads
        // head's currentRow(). With detailRow -1 every field reads its source's current row.
        const int row = detailRow >= 0 && detailSource ? detailRow : rows->currentRow();
        return fieldText(rows->value(row, field.column), field.pattern);
    }

    const ReportLayout &m_layout;
    const int m_pageNumber;
    const int m_pageCount;
};

// Slack in millimetres for comparisons, so floating rounding neither breaks a page early nor stops
// an item from counting as reaching a band's bottom.
constexpr qreal tolerance = 1e-6;

FittedText fitItem(const ReportItem &item, const QString &text)
{
    ItemStyle style = item.style;
    // The figure flag is recomputed from isFigure(), so a data field with a pattern is kept on one
    // line even when it was never marked.
    style.fit.figure = item.isFigure();
    return fitText(text, style, item.rect.size());
}

// How much taller than its height a band prints with this row's texts.
qreal bandGrowth(const ReportBand &band, const TextResolver &resolver, int detailRow)
{
    // Starts at 0, so a text shorter than its cell never shrinks the band. Example: growing items
    // needing 3 mm and 7 mm more than their cells give a growth of 7.
    qreal growth = 0;
    for (const ReportItem &item : band.items) {
        if (item.style.fit.growsBand) {
            const qreal needed = fitItem(item, resolver.text(item.content, detailRow)).height;
            growth = qMax(growth, needed - item.rect.height());
        }
    }
    return growth;
}

// A band's position on a page; its growth is fixed when it is measured and reused when the page is
// prepared.
struct PlacedBand
{
    const ReportBand *band = nullptr;
    qreal top = 0; // from the paper's top
    int detailRow = -1;
    qreal growth = 0;

    qreal height() const { return band->height + growth; }
    // Items reaching the band's bottom edge stretch with the band.
    qreal stretch(const ReportItem &item) const
    {
        // Example: in a band 10 high, an item whose rect ends at 10 gets the whole growth, and one
        // ending at 8 keeps its height.
        return item.rect.bottom() >= band->height - tolerance ? growth : 0;
    }
};

using PlacedPage = QList<PlacedBand>;

// Decides which band goes where; texts are resolved once the page count is known.
class Paginator
{
public:
    // m_measuring is declared before m_footer, so it exists when the footer is measured here;
    // reordering the members would break that.
    explicit Paginator(const ReportLayout &layout)
        : m_layout(layout)
        , m_area(layout.page().printableArea())
        , m_measuring(layout, 1, 1)
        , m_footer(measured(band(BandKind::PageFooter)))
    {}

    QList<PlacedPage> run();

private:
    const ReportBand &band(BandKind kind) const { return m_layout.band(kind); }
    PlacedBand measured(const ReportBand &band, int detailRow = -1) const
    {
        return {&band, 0, detailRow, bandGrowth(band, m_measuring, detailRow)};
    }
    // Body bands must end at or above this line; the footer's height includes its growth.
    qreal footerTop() const { return m_area.bottom() - m_footer.height(); }
    void startPage();
    void place(const ReportBand &band);
    void place(PlacedBand placed);
    void placeInBody(const ReportBand &band, int detailRow = -1);

    const ReportLayout &m_layout;
    const QRectF m_area;
    // Page numbers are not known yet; they are too short to grow a band.
    const TextResolver m_measuring;
    const PlacedBand m_footer;
    QList<PlacedPage> m_pages;
    qreal m_y = 0;
    bool m_bodyStarted = false;
};

QList<PlacedPage> Paginator::run()
{
    // The first page is started before any rows, so headers and title print even when there are no
    // rows.
    startPage();
    const ReportBand &detail = band(BandKind::Detail);
    if (const RowSource *rows = m_layout.source(detail.source); rows && !detail.isEmpty()) {
        for (int row = 0; row < rows->rowCount(); ++row)
            placeInBody(detail, row);
    }
    placeInBody(band(BandKind::Summary));
    // The footer is added last, at the same top on every page, because the page count is final
    // only now.
    if (!m_footer.band->isEmpty()) {
        PlacedBand footer = m_footer;
        footer.top = footerTop();
        for (PlacedPage &page : m_pages)
            page.append(footer);
    }
    return m_pages;
}

void Paginator::startPage()
{
    m_pages.append(PlacedPage());
    m_y = m_area.top();
    // With this reset, the first body band on a fresh page is always placed, even if too tall, so
    // a band taller than the page cannot start pages endlessly.
    m_bodyStarted = false;
    place(band(BandKind::PageHeader));
    if (m_pages.size() == 1)
        placeInBody(band(BandKind::Title));
    place(band(BandKind::ColumnHeader));
}

// Header bands go through place(), which never starts a page.
void Paginator::place(const ReportBand &band)
{
    if (!band.isEmpty())
        place(measured(band));
}

void Paginator::place(PlacedBand placed)
{
    placed.top = m_y;
    m_pages.last().append(placed);
    m_y += placed.height();
}

void Paginator::placeInBody(const ReportBand &band, int detailRow)
{
    if (band.isEmpty())
        return;
    const PlacedBand placed = measured(band, detailRow);
    // Example: printable bottom 287 and footer 15 give footerTop 272; m_y at 265 and a row 8 high
    // give 273 > 272, so a new page begins.
    if (m_bodyStarted && m_y + placed.height() > footerTop() + tolerance)
        startPage();
    place(placed);
    m_bodyStarted = true;
}

// The rect moves from band-relative to paper coordinates. The height is the larger of the fitted
// height and the cell's height plus its band's stretch, so growing and stretched items both reach
// the band's new bottom.
PreparedItem prepareItem(const ReportItem &item, QPointF origin, const TextResolver &resolver,
                         int detailRow = -1, qreal stretch = 0)
{
    const auto *picture = std::get_if<Picture>(&item.content);
    PreparedItem prepared{item.rect.translated(origin), resolver.text(item.content, detailRow),
                          item.style, picture ? picture->image : QImage(), {}};
    const FittedText fitted = fitItem(item, prepared.text);
    prepared.style.font = fitted.font;
    prepared.style.wordWrap = fitted.wordWrap;
    prepared.style.fit.figure = item.isFigure();
    prepared.rect.setHeight(qMax(fitted.height, item.rect.height() + stretch));
    prepared.overflows = fitted.overflows;
    return prepared;
}

void markIfOutside(PreparedItem &item, const QRectF &printableArea)
{
    // 0.01 mm of slack, so an item lying exactly on an edge is not flagged through rounding.
    constexpr qreal roundingRoom = 0.01;
    const QRectF room = printableArea.adjusted(-roundingRoom, -roundingRoom, roundingRoom,
                                               roundingRoom);
    if (!room.contains(item.rect))
        item.overflows |= Overflow::OutsidePrintableArea;
}

QString millimetres(qreal value)
{
    // Rounds to one decimal before formatting. Example: 12.36 gives qRound(123.6) = 124, printed
    // as "12.4".
    return QString::number(qRound(value * 10) / 10.0, 'f', 1);
}

} // namespace

PreparedReport prepareReport(const ReportLayout &layout)
{
    const QList<PlacedPage> placedPages = Paginator(layout).run();
    const QRectF area = layout.page().printableArea();
    PreparedReport report{layout.page(), {}};
    for (int i = 0; i < placedPages.size(); ++i) {
        // Page numbers are 1-based; every page uses the same final count.
        const TextResolver resolver(layout, i + 1, int(placedPages.size()));
        PreparedPage page;
        for (const PlacedBand &placed : placedPages.at(i)) {
            for (const ReportItem &item : placed.band->items)
                page.items.append(prepareItem(item, {area.left(), placed.top}, resolver,
                                              placed.detailRow, placed.stretch(item)));
        }
        // Page-level items follow the band items in each page's list and are placed from the
        // printable area's top-left.
        for (const ReportItem &item : layout.pageItems())
            page.items.append(prepareItem(item, area.topLeft(), resolver));
        // The check runs after all items are added, so page-level items are checked as well.
        for (PreparedItem &item : page.items)
            markIfOutside(item, area);
        report.pages.append(page);
    }
    return report;
}

// Indexes are 0-based. An item with several flags yields one entry per flag, in the order TooWide,
// TooTall, OutsidePrintableArea.
QList<ReportOverflow> PreparedReport::overflows() const
{
    QList<ReportOverflow> result;
    for (int page = 0; page < pages.size(); ++page) {
        const QList<PreparedItem> &items = pages.at(page).items;
        for (int i = 0; i < items.size(); ++i) {
            for (Overflow kind : {Overflow::TooWide, Overflow::TooTall,
                                  Overflow::OutsidePrintableArea}) {
                if (items.at(i).overflows & kind)
                    result.append({page, i, items.at(i).rect, items.at(i).text, kind});
            }
        }
    }
    return result;
}

QString dumpReport(const PreparedReport &report)
{
    QString dump;
    // Pages print 1-based, and items keep the order in which prepareReport added them.
    for (int i = 0; i < report.pages.size(); ++i) {
        for (const PreparedItem &item : report.pages.at(i).items) {
            const QRectF &r = item.rect;
            dump += QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(QString::number(i + 1), millimetres(r.x()), millimetres(r.y()),
                             millimetres(r.width()), millimetres(r.height()));
            if (!item.text.isEmpty())
                dump += QLatin1Char(' ')
                        + QString(item.text).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
            if (!item.image.isNull())
                dump += QStringLiteral(" <picture %1×%2>")
                            .arg(item.image.width())
                            .arg(item.image.height());
            dump += QLatin1Char('\n');
        }
    }
    return dump;
}
