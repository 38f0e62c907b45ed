/*
 * Holds pieces shared by the shift forms: field factories and layout blocks that refer to data
 * only by source name, and functions that later bind datasets to those names on a layout. A form
 * builder places requisite, Z-report and register fields and blocks such as the document number
 * table and the signatures. The print function then opens or reopens the datasets and binds each
 * under the name its fields use.
 */
#include "shiftformblocks.h"

#include "db/datamodule.h"
#include "documents/documentcommands.h"

#include "platform/report/datasetrowsource.h"

namespace {

// The number table's columns and row heights; documentNumberTableWidth must agree with these
// widths.
constexpr qreal numberCellWidth = 24;
constexpr qreal timeCellWidth = 18;
constexpr qreal numberHeadingHeight = 7;
constexpr qreal numberValueHeight = 5;
// Distance from the manager's signature line to the cashier's.
constexpr qreal signatureSpacing = 10;
constexpr qreal noteHeight = 4;

} // namespace

void setDatasetSource(ReportLayout &layout, const QString &name, const Dataset &dataset)
{
    // Wraps the dataset's address in a shared row source registered under the name.
    layout.setSource(name, std::make_shared<DatasetRowSource>(&dataset));
}

void setRequisiteSources(ReportLayout &layout, TfDM &dm)
{
    // Requisites are taken as already opened, then bound under the two names that requisiteField
    // and composedRequisiteField use.
    useOpenedRequisites(dm);
    setDatasetSource(layout, filialTable, dm.tabFILIAL);
    setDatasetSource(layout, filialQuery, dm.adoqFILIAL);
}

void setBlankLineSource(ReportLayout &layout, TfDM &dm)
{
    // Opened only if closed, then bound as the rows that blank forms print.
    openIfClosed(dm.tabXX);
    setDatasetSource(layout, blankLines, dm.tabXX);
}

void reopenForShift(Query &query, qint32 idDovra)
{
    // Closed before the parameter changes so that open() runs with the new shift id.
    query.close();
    query.setParam(QStringLiteral("idDovra"), idDovra);
    query.open();
}

DataField requisiteField(const QString &column)
{
    return {filialTable, column, {}};
}

DataField composedRequisiteField(const QString &column)
{
    return {filialQuery, column, {}};
}

DataField zActiveField(const QString &column, const QString &pattern)
{
    return {zActiveQuery, column, pattern};
}

qreal printableWidth(const ReportLayout &layout)
{
    return layout.page().printableArea().width();
}

ItemContent filledOnly(FormFill fill, const ItemContent &content)
{
    // On the blank form any content becomes empty text, so the cell and its frame remain but print
    // nothing.
    return fill == FormFill::Filled ? content : FixedText{};
}

QList<RequisiteLine> stationLines()
{
    // The name with its caption; address and phone from the composed query with no caption; the
    // subdivision with its caption.
    return {{{}, requisiteField(QStringLiteral("nazvRBE")),
             QStringLiteral("(организация, адрес, номер телефона)")},
            {{}, composedRequisiteField(QStringLiteral("AdrTel")), {}},
            {{}, composedRequisiteField(QStringLiteral("FilialAZS")),
             QStringLiteral("(структурное подразделение)")}};
}

qreal addDocumentNumberTable(QList<ReportItem> &items, const QPointF &at, const ItemContent &date,
                             const std::optional<ItemContent> &time)
{
    // Two columns, number and date, or three with the time; the number cell is always empty.
    QList<qreal> widths{numberCellWidth, numberCellWidth};
    QStringList headings{QStringLiteral("Номер\nдокумента"), QStringLiteral("Дата\nсоставления")};
    QList<ItemContent> values{FixedText{}, date};
    if (time) {
        widths << timeCellWidth;
        headings << QStringLiteral("Время \nч., мин.");
        values << *time;
    }
    QList<GridCell> headingCells;
    QList<GridCell> valueCells;
    for (int column = 0; column < headings.size(); ++column) {
        headingCells.append({column, 0, FixedText{headings.at(column)}});
        valueCells.append({column, 1, values.at(column)});
    }
    const FormGrid grid(widths, at.x());
    const QList<qreal> rows{numberHeadingHeight, numberValueHeight};
    // Both calls start at at.y with the same two row heights: headings fill row 0 in the small
    // font, values row 1 in the body font. Callers use the second call's result as the table's
    // height.
    addGridCells(items, grid, rows, headingCells, at.y(), formSmallFont());
    return addGridCells(items, grid, rows, valueCells, at.y(), formBodyFont());
}

qreal documentNumberTableWidth(bool withTime)
{
    // 48 without time, 66 with it.
    return 2 * numberCellWidth + (withTime ? timeCellWidth : 0);
}

QList<GridCell> registerHeadingCells()
{
    // "Номер" spans columns 0–2 in row 0 and "кассы" rows 1–2 of column 0; the machine heading
    // spans columns 1–2 over its two sub-headings, and column 3 spans rows 0–2.
    return {{0, 0, FixedText{QStringLiteral("Номер")}, 3},
            {0, 1, FixedText{QStringLiteral("кассы")}, 1, 2},
            {1, 1, FixedText{QStringLiteral("контрольно-кассовой машины")}, 2},
            {1, 2, FixedText{QStringLiteral("производителя")}},
            {2, 2, FixedText{QStringLiteral("регистрационный")}},
            {3, 0,
             FixedText{QStringLiteral("Порядковый номер контрольного счетчика (отчета фискальной "
                                      "памяти) на конец рабочего дня (смены)")},
             1, 3}};
}

QList<GridCell> registerLineCells(const QString &source)
{
    auto field = [&source](const char *column) {
        return DataField{source, QString::fromLatin1(column), {}};
    };
    // Column 0 is left-aligned; the others keep the cell default.
    return {{0, 0, field("nkasskkmnazv"), 1, 1, Qt::AlignLeft | Qt::AlignVCenter},
            {1, 0, field("nproizv")},
            {2, 0, field("nreg")},
            {3, 0, field("nz")},
            {4, 0, field("zdoc")}};
}

QList<GridCell> blankedCells(QList<GridCell> cells)
{
    for (GridCell &cell : cells)
        cell.content = FixedText{};
    return cells;
}

ReportFont tableFont()
{
    ReportFont font;
    font.pointSize = 8;
    return font;
}

ReportItem boldText(const QRectF &rect, const QString &text, qreal pointSize,
                    Qt::Alignment alignment)
{
    ReportFont font;
    font.pointSize = pointSize;
    font.bold = true;
    return ReportItem::text(rect, text).withFont(font).withAlignment(alignment);
}

qreal addManagerAndCashier(QList<ReportItem> &items, const QPointF &at)
{
    addSignatureLine(items,
                     {QStringLiteral("Руководитель"), Caption{managerCaption},
                      requisiteField(QStringLiteral("UPRAVDOLJN"))},
                     at);
    // The cashier's cells stand under the manager's, whose line has a position.
    const qreal cashierTop = at.y() + signatureSpacing;
    // The returned height runs from at.y to the cashier block's bottom: that block's height plus
    // the 10 above it.
    return addSignatureLine(items,
                            {QStringLiteral("Старший кассир"), Caption{cashierCaption}, std::nullopt,
                             roleWidthUnderPosition},
                            {at.x(), cashierTop})
           + cashierTop - at.y();
}

void addBackPrintNote(ReportLayout &layout, const QString &text, qreal pointSize)
{
    // The footer only keeps the bands clear of the note, which the page itself carries.
    layout.band(BandKind::PageFooter).height = noteHeight;
    // The note goes on the page items in the bottom 4 units of the printable area, the same space
    // the footer keeps.
    const QRectF area = layout.page().printableArea();
    ReportFont font;
    font.pointSize = pointSize;
    layout.pageItems().append(
        ReportItem::text({0, area.height() - noteHeight, area.width(), noteHeight}, text)
            .withFont(font)
            .withAlignment(Qt::AlignLeft | Qt::AlignBottom));
}
