/*
 * Lays out the КМ-7 form, the counter readings and revenue of the station's cash registers for one
 * shift, as a landscape report in a filled and a blank variant. km7Layout adds the page header,
 * title, column headings, detail row, summary and back-print note in that order. The fields it
 * places name their data only by the query names below. PrintKM7 reopens those queries for the
 * context's shift, binds them under the same names and fills the refunds in words and the
 * signature captions. mKM7Click binds only the requisites and the blank-line source, and
 * km7Documents offers both as document commands.
 */
#include "km7form.h"

#include "db/datamodule.h"
#include "documents/formparts.h"
#include "documents/formsources.h"
#include "documents/rubproc.h"
#include "documents/shiftformblocks.h"

namespace {

// PrintKM7 binds adoqKM7, adoqKM7Sum and adoqKM7korr under exactly these names, which is how the
// cells below reach their data.
const QString linesQuery = QStringLiteral("adoqKM7");
const QString sumQuery = QStringLiteral("adoqKM7Sum");
const QString correctedQuery = QStringLiteral("adoqKM7korr");
// Format of every amount cell in the detail row and in the totals.
const QString moneyPattern = QStringLiteral("### ### ##0.00   ");

// Columns 1 to 14 of the table, across the landscape page.
// Column 5 holds a counter's number of 15 digits.
const QList<qreal> columnWidths{26, 17, 19, 17, 17, 24, 24, 24, 22, 16, 22, 16, 17, 16};
// Heights of the four heading rows: rows 0 to 2 carry the headings, and row 3, 4 high, carries the
// column numbers that columnNumberCells places there.
const QList<qreal> headingRows{5, 8, 22, 4};
// One table row; the detail band and the total row both use it, and the summary positions below
// are offsets from it.
constexpr qreal lineHeight = 6;
constexpr qreal pageHeaderHeight = 10;
constexpr qreal numberTableLeft = 120;
constexpr qreal appendixLeft = 205;
// Summary positions are relative to the band: the refunds sentence starts 4 below the 6-high total
// row, at 10, its words at 16, and the signatures at 28.
constexpr qreal refundsTop = lineHeight + 4;
constexpr qreal refundWordsTop = refundsTop + 6;
constexpr qreal refundWordsWidth = 200;

// Headings, detail row and totals all build their grid from the same widths, so their columns line
// up; the widths add up to 277.
FormGrid tableGrid()
{
    return FormGrid(columnWidths);
}

// The refunds "прописью": the words end with their noun and "---", the ruble mark follows.
AmountInWordsLine refundsInWords()
{
    // The summary lays this line out and PrintKM7 fills it, each from its own call here, so both
    // use the same label names.
    AmountInWordsLine line({0, refundWordsTop, refundWordsWidth, 5},
                           QStringLiteral("lblVozvratPropis"), QStringLiteral("lblVozvratKop"));
    line.setRubleMark(QStringLiteral("руб."));
    line.setHint(QStringLiteral("(прописью)"));
    return line;
}

// The form lines go on every page through the page header, which is why the title turns them off.
void addPageHeader(ReportLayout &layout)
{
    ReportBand &header = layout.band(BandKind::PageHeader);
    header.height = pageHeaderHeight;
    addFormLines(header.items, QStringLiteral("КМ-7"), FormSeries::KM, printableWidth(layout));
}

// "Приложения к кассовым очетам" with an empty line over "номер, дата".
void addAppendixLine(QList<ReportItem> &items, qreal top, qreal width)
{
    // The appendix block runs from x = 205 to the right edge of the printable width.
    const qreal cellWidth = width - appendixLeft;
    items.append(ReportItem::text({appendixLeft, top, cellWidth, 4},
                                  QStringLiteral("Приложения к кассовым очетам"))
                     .withFont(formSmallFont()));
    // The cell's bottom frame is the line to write on; its caption follows 9 below the top, right
    // under the 5-high cell.
    items.append(ReportItem::cell({appendixLeft, top + 4, cellWidth, 5}, FrameSide::Bottom));
    items.append(ReportItem::text({appendixLeft, top + 9, cellWidth, 3}, QStringLiteral("номер, дата"))
                     .withFont(formSmallFont())
                     .withAlignment(Qt::AlignHCenter | Qt::AlignTop));
}

void addTitle(ReportLayout &layout, FormFill fill)
{
    const qreal width = printableWidth(layout);
    ReportBand &title = layout.band(BandKind::Title);
    UnifiedFormHeader header{QStringLiteral("КМ-7"),
                             FormSeries::KM,
                             QStringLiteral("0330107"),
                             {{QStringLiteral("по ОКПО"), requisiteField(QStringLiteral("OKPO"))},
                              {QStringLiteral("ИНН"), requisiteField(QStringLiteral("INN"))},
                              {QStringLiteral("Вид деятельности по ОКПД"),
                               requisiteField(QStringLiteral("OKDP"))},
                              {QStringLiteral("Вид операции"), FixedText{}}},
                             stationLines()};
    header.formLines = false; // they are in the page header
    // 3 units of space under the header, where the number table and the appendix block start side
    // by side.
    qreal y = addUnifiedFormHeader(title.items, header, width) + 3;

    // With the time column the table is 24 + 24 + 18 = 66 wide, so at x = 120 it ends at 186,
    // clear of the appendix block at 205. Date and time come from the active Z-report and stay
    // empty on the blank form.
    const qreal tableHeight = addDocumentNumberTable(
        title.items, {numberTableLeft, y}, filledOnly(fill, zActiveField(QStringLiteral("ZDay"))),
        filledOnly(fill, zActiveField(QStringLiteral("ZTimeEnd"))));
    // The 6-high word ends where the table ends, so its bottom edge meets the table's bottom edge,
    // 5 left of the table.
    title.items.append(boldText({0, y + tableHeight - 6, numberTableLeft - 5, 6},
                                QStringLiteral("СВЕДЕНИЯ"), 12, Qt::AlignRight | Qt::AlignVCenter));
    addAppendixLine(title.items, y, width);
    y += tableHeight + 2;
    title.items.append(boldText({0, y, width, 6},
                                QStringLiteral("О ПОКАЗАНИЯХ СЧЕТЧИКОВ КОНТРОЛЬНО-КАССОВЫХ МАШИН И "
                                               "ВЫРУЧКЕ ОРГАНИЗАЦИИ"),
                                11, Qt::AlignCenter));
    // The 6-high heading plus 2 below it.
    title.height = y + 8;
}

// Adds columns 4 to 13 next to the register headings of columns 0 to 3; each cell gives column,
// row, content and, where present, a column span and a row span.
void addColumnHeadings(ReportLayout &layout)
{
    const FormGrid grid = tableGrid();
    auto text = [](const QString &heading) { return FixedText{heading}; };
    QList<GridCell> cells = registerHeadingCells();
    cells << GridCell{4, 0, text(QStringLiteral("Показания")), 3}
          << GridCell{4, 1, text(counterHeading), 1, 2}
          << GridCell{5, 1, text(QStringLiteral("суммирующих денежных счетчиков")), 2}
          << GridCell{5, 2, text(QStringLiteral("на начало рабочего дня (смены)"))}
          << GridCell{6, 2, text(QStringLiteral("на конец рабочего дня (смены)"))}
          << GridCell{7, 0,
                      text(QStringLiteral("Выручка согласно показаниям счетчика в сумме, руб. коп.")),
                      1, 3}
          << GridCell{8, 0, text(QStringLiteral("В том числе по отделам (секциям)")), 6};
    // Each department takes two columns: its name spans both in row 1, the revenue heading sits
    // under the first and the confirmation heading under the second.
    const QList<std::pair<QString, QString>> departments{
        {QStringLiteral("Отдел (секция) /наличные/"),
         QStringLiteral("выручка в сумме, руб.коп. (нал.)")},
        {QStringLiteral("Отдел (секция) /безнал./"),
         QStringLiteral("выручка в сумме, руб.коп. (безнал.)")},
        {QStringLiteral("Отдел (секция)"), QStringLiteral("выручка в сумме, руб.коп.")}};
    // Cash lands in columns 8–9, non-cash in 10–11 and the plain department in 12–13, which the
    // 6-wide cell in row 0 covers.
    int column = 8;
    for (const auto &[department, revenue] : departments) {
        cells << GridCell{column, 1, text(department), 2} << GridCell{column, 2, text(revenue)}
              << GridCell{column + 1, 2, text(confirmationHeading)};
        column += 2;
    }
    // Row 3 is the row of column numbers.
    cells += columnNumberCells(grid, 3);

    ReportBand &band = layout.band(BandKind::ColumnHeader);
    // The height addGridCells returns becomes the band's height.
    band.height = addGridCells(band.items, grid, headingRows, cells, 0, formSmallFont());
}

GridCell amountCell(int column, const QString &source, const QString &name)
{
    // A single-row, single-column amount in row 0 with amountAlignment.
    return {column, 0, DataField{source, name, moneyPattern}, 1, 1, amountAlignment};
}

void addLines(ReportLayout &layout, FormFill fill)
{
    // Columns 0 to 4 are the register and counter cells; 5 to 7 hold the readings at shift start
    // and end and the revenue; 8 and 10 hold the cash and non-cash revenue, with confirmation
    // column 9 empty.
    QList<GridCell> cells = registerLineCells(linesQuery);
    cells << amountCell(5, linesQuery, QStringLiteral("narprodpred"))
          << amountCell(6, linesQuery, QStringLiteral("narprod"))
          << amountCell(7, linesQuery, QStringLiteral("viruchka"))
          << amountCell(8, linesQuery, QStringLiteral("fNalViruchka")) << GridCell{9}
          << amountCell(10, linesQuery, QStringLiteral("fBNalViruchka"));
    // Columns 11 to 13 get empty cells, so the row has a cell in each of the 14 columns.
    for (int column = 11; column < columnWidths.size(); ++column)
        cells << GridCell{column};

    ReportBand &band = layout.band(BandKind::Detail);
    // The blank form takes its rows from the blankLines source that mKM7Click binds instead of the
    // lines query; blankedCells keeps the cells but drops their content.
    band.source = fill == FormFill::Filled ? linesQuery : blankLines;
    band.height = addGridCells(band.items, tableGrid(),
                               {lineHeight}, fill == FormFill::Filled ? cells : blankedCells(cells),
                               0, tableFont());
}

void addSummary(ReportLayout &layout, FormFill fill)
{
    const FormGrid grid = tableGrid();
    ReportBand &summary = layout.band(BandKind::Summary);
    QList<ReportItem> &items = summary.items;
    // "Итого" covers the 7 columns 0 to 6 and stops 2 short of column 7's left edge.
    items.append(boldText(grid.cell(0, 0, lineHeight, 7).adjusted(0, 0, -2, 0),
                          QStringLiteral("Итого"), 9, Qt::AlignRight | Qt::AlignVCenter));
    // Totals go blank on the blank form, while the X marks below print in both forms.
    auto total = [fill](int column, const QString &source, const QString &name) {
        GridCell cell = amountCell(column, source, name);
        cell.content = filledOnly(fill, cell.content);
        return cell;
    };
    const FixedText cross{QStringLiteral("X")};
    // Total revenue comes from the sum query but the cash and non-cash totals from the corrected
    // query; confirmation columns 9 and 11 get an X and 12–13 stay empty. The returned height is
    // not used, since the band height is set from the signatures.
    addGridCells(items, grid, {lineHeight},
                 {total(7, sumQuery, QStringLiteral("sviruchka")),
                  total(8, correctedQuery, QStringLiteral("sfnal")), GridCell{9, 0, cross},
                  total(10, correctedQuery, QStringLiteral("sfbnal")), GridCell{11, 0, cross},
                  GridCell{12}, GridCell{13}},
                 0, tableFont());

    items.append(ReportItem::text({0, refundsTop, printableWidth(layout), 5},
                                  QStringLiteral("Выдано покупателям (клиентам) по возвращенным ими "
                                                 "чекам (ошибочно пробитым чекам) согласно акту в "
                                                 "сумме"))
                     .withFont(formBodyFont()));
    // Adds the words line with its labels empty; PrintKM7 fills them.
    refundsInWords().addTo(items);
    const qreal signaturesTop = refundWordsTop + 12;
    // Signatures start at 16 + 12 = 28, and the band ends 2 below the block height
    // addManagerAndCashier reports.
    summary.height = signaturesTop + addManagerAndCashier(items, {0, signaturesTop}) + 2;
}

ReportLayout km7Layout(FormFill fill)
{
    ReportLayout layout(QPageLayout::Landscape);
    addPageHeader(layout);
    addTitle(layout, fill);
    addColumnHeadings(layout);
    addLines(layout, fill);
    addSummary(layout, fill);
    addBackPrintNote(layout, QStringLiteral("Печатать с оборотом. Подписи печатать на обороте."), 8);
    // Runs last, after every band and the note are in place.
    letTextsShrink(layout);
    return layout;
}

} // namespace

ReportLayout qrKM7()
{
    return km7Layout(FormFill::Filled);
}

// Same layout with data fields replaced by empty text and detail rows from the blank-line source.
ReportLayout qrKM7BL()
{
    return km7Layout(FormFill::Blank);
}

ReportLayout PrintKM7(DocumentContext &context)
{
    TfDM &dm = context.dm;
    // Opens the active Z-report that the title's date and time read, then refreshes the three
    // queries for the context's shift; the refunds below read the sum query's current row, so it
    // must be reopened first.
    openZActive(context);
    reopenForShift(dm.adoqKM7, context.idDovra);
    reopenForShift(dm.adoqKM7korr, context.idDovra);
    reopenForShift(dm.adoqKM7Sum, context.idDovra);

    ReportLayout layout = qrKM7();
    setRequisiteSources(layout, dm);
    setDatasetSource(layout, zActiveQuery, dm.adoqZActive);
    setDatasetSource(layout, linesQuery, dm.adoqKM7);
    setDatasetSource(layout, sumQuery, dm.adoqKM7Sum);
    setDatasetSource(layout, correctedQuery, dm.adoqKM7korr);
    // The refunds as the Z-reports state them: the acts do not change what was paid out.
    refundsInWords().fillWithNoun(layout, dm.adoqKM7Sum.field(QStringLiteral("sVOZVRATnal")).asFloat());
    // The manager's initials come from the station's UPRAVFIO requisite, the cashier's from the
    // shift's first operator.
    layout.setCaption(managerCaption, fioInitials(stationRequisite(dm, QStringLiteral("UPRAVFIO")), false));
    layout.setCaption(cashierCaption, chosenOperatorInitials(context.shift.operator1));
    return layout;
}

ReportLayout mKM7Click(DocumentContext &context)
{
    // The blank form needs only the requisites and the blank-line rows; fioInitials is called with
    // true here, against false in PrintKM7.
    ReportLayout layout = qrKM7BL();
    setRequisiteSources(layout, context.dm);
    setBlankLineSource(layout, context.dm);
    layout.setCaption(managerCaption,
                      fioInitials(stationRequisite(context.dm, QStringLiteral("UPRAVFIO")), true));
    return layout;
}

const QList<DocumentCommand> &km7Documents()
{
    // Built once on first call and returned by reference; the filled entry passes two more
    // arguments than the blank one.
    static const QList<DocumentCommand> documents{
        {QStringLiteral("km7"), QStringLiteral("KM7 СВЕДЕН.ОБЩ"), PrintKM7, {}, QStringLiteral("КМ-7")},
        {QStringLiteral("km7-blank"), QStringLiteral("KM7 (бланк)"), mKM7Click},
    };
    return documents;
}
