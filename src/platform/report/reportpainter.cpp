/*
 * Paints prepared report pages onto a paged device in millimetres measured from the paper's
 * corner. setUpPage sets A4 with no margins, PaperToDevice turns item rectangles into device
 * pixels, and paintPage draws each item's picture, text and frame in that order. paintReports
 * follows each report's own orientation page by page, while paintReportsOnPaper keeps one
 * orientation and rotates the pages that differ. Page setup happens before QPainter::begin, and
 * every page after the first is opened with newPage.
 */
#include "reportpainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace {

// Millimetres on the paper → the device's pixels.
class PaperToDevice
{
public:
    // The scale is pixels per millimetre: at 1200 dpi it is about 47.24, so 10 mm becomes about
    // 472 pixels. The paint rectangle's corner is subtracted in point, so that millimetres counted
    // from the paper's corner land where the device paints.
    explicit PaperToDevice(QPagedPaintDevice *device)
        : m_xScale(device->logicalDpiX() / 25.4)
        , m_yScale(device->logicalDpiY() / 25.4)
        , m_origin(device->pageLayout().paintRectPixels(device->logicalDpiX()).topLeft())
    {}

    QPointF point(QPointF mm) const
    {
        return QPointF(mm.x() * m_xScale, mm.y() * m_yScale) - m_origin;
    }
    QRectF rect(const QRectF &mm) const
    {
        return QRectF(point(mm.topLeft()), point(mm.bottomRight()));
    }
    // Used for pen widths; only the horizontal scale is applied.
    qreal length(qreal mm) const { return mm * m_xScale; }

private:
    qreal m_xScale;
    qreal m_yScale;
    QPointF m_origin;
};

void setUpPage(QPagedPaintDevice *device, QPageLayout::Orientation orientation)
{
    // Full page with zero margins puts the device's origin at the paper's corner, which the
    // millimetre coordinates assume.
    if (auto *printer = dynamic_cast<QPrinter *>(device))
        printer->setFullPage(true);
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(orientation);
    device->setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

void paintFrame(QPainter &painter, const PreparedItem &item, const PaperToDevice &scale)
{
    const Frame &frame = item.style.frame;
    if (!frame.sides)
        return;
    // Square caps extend each line by half the pen width, so the sides meet at the corners without
    // a notch.
    painter.setPen(QPen(Qt::black, scale.length(frame.width), Qt::SolidLine, Qt::SquareCap));
    const QRectF r = scale.rect(item.rect);
    if (frame.sides & FrameSide::Top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame.sides & FrameSide::Bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (frame.sides & FrameSide::Left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.sides & FrameSide::Right)
        painter.drawLine(r.topRight(), r.bottomRight());
}

// Text that does not fit shows beyond its cell rather than being cut: a misplaced text is
// noticed on paper, a clipped one silently loses figures.
void paintText(QPainter &painter, const PreparedItem &item, const PaperToDevice &scale)
{
    if (item.text.isEmpty())
        return;
    painter.setFont(item.style.font.toQFont());
    painter.setPen(Qt::black);
    const QRectF area = item.rect.adjusted(reportTextPadding, 0, -reportTextPadding, 0);
    painter.drawText(scale.rect(area), reportTextFlags(item.style), item.text);
}

void paintPicture(QPainter &painter, const PreparedItem &item, const PaperToDevice &scale)
{
    if (item.image.isNull())
        return;
    const QRectF area = scale.rect(item.rect);
    QSizeF size = item.image.size();
    // The image is fitted in the cell keeping its proportions, then centred: a 200×100 image in a
    // 50×50 mm cell becomes 50×25 mm, with 12.5 mm above and below.
    size.scale(area.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(area.center());
    painter.drawImage(target, item.image);
}

void paintPage(QPainter &painter, const PreparedPage &page, const PaperToDevice &scale)
{
    for (const PreparedItem &item : page.items) {
        // Frames come last, so their lines stay on top of pictures and text that reach the cell's
        // edges.
        paintPicture(painter, item, scale);
        paintText(painter, item, scale);
        paintFrame(painter, item, scale);
    }
}

} // namespace

bool paintReports(const QList<PreparedReport> &reports, QPagedPaintDevice *device)
{
    // With no reports, the device is neither set up nor opened.
    if (reports.isEmpty())
        return false;
    setUpPage(device, reports.first().page.orientation);
    QPainter painter;
    if (!painter.begin(device))
        return false;
    bool firstPage = true;
    for (const PreparedReport &report : reports) {
        for (const PreparedPage &page : report.pages) {
            if (!firstPage) {
                // A landscape journal may follow a portrait form in the same file.
                device->setPageOrientation(report.page.orientation);
                device->newPage();
            }
            firstPage = false;
            // The mapping is rebuilt for each page because setPageOrientation may have changed the
            // page layout.
            paintPage(painter, page, PaperToDevice(device));
        }
    }
    return painter.end();
}

bool paintReportsOnPaper(const QList<PreparedReport> &reports, QPagedPaintDevice *device,
                         QPageLayout::Orientation paper)
{
    setUpPage(device, paper);
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // One mapping serves every page, since the paper's orientation never changes here.
    const PaperToDevice scale(device);
    const qreal paperWidth = device->pageLayout().fullRectPixels(device->logicalDpiX()).width();
    bool firstPage = true;
    for (const PreparedReport &report : reports) {
        for (const PreparedPage &page : report.pages) {
            if (!firstPage)
                device->newPage();
            firstPage = false;
            const bool turned = report.page.orientation != paper;
            painter.save();
            if (turned) {
                // A quarter turn clockwise: the page's top edge runs down the paper's right edge.
                painter.translate(paperWidth, 0);
                painter.rotate(90);
            }
            paintPage(painter, page, scale);
            painter.restore();
        }
    }
    return painter.end();
}

bool paintReport(const PreparedReport &report, QPagedPaintDevice *device)
{
    return paintReports({report}, device);
}
