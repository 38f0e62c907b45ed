/*
 * Builds the unified form КМ-3, the act on sums returned to buyers, as a report layout, and fills
 * it either for a shift's refunded receipts or as a blank of one kind. km3Layout assembles the
 * bands: the form lines in the page header so that they repeat on every page; the header, approval
 * and title in the title band; the table heading; one detail row per record of a named source; and
 * the total, amount in words and commission in the summary. prepareKM3 and prepareBlank then write
 * the captions and bind the row source that the detail band names. The words line is rebuilt
 * through wordsLine() both when it is placed and when it is filled, so both steps use the same
 * geometry. km3Documents exposes the act and the two blanks as named commands.
 */
#include "km3act.h"

#include "db/datamodule.h"
#include "documents/formblocks.h"
#include "documents/rubproc.h"

#include "platform/report/reportoutput.h"

#include <QLocale>

#include <memory>
#include <optional>

namespace {

// The printable width of the portrait page.
constexpr qreal formWidth = 190;
// Height of one text row in the title and summary bands; the title's centred lines are stacked at
// multiples of it.
constexpr qreal lineHeight = 5;
// Height of a receipt row and of the summary's total cell, so the total lines up as one more table
// row.
constexpr qreal detailHeight = 6;
// Left edge of the approval block; it runs to formWidth, leaving 84 mm, while the number and date
// cells sit to its left at the same top.
constexpr qreal approvalLeft = 106;

// Source name the act's detail band binds; prepareKM3 registers receiptRows under this same name.
const QString receiptsSource = QStringLiteral("xVozvrat");
// Source for a blank's numbered empty lines; prepareBlank fills it from the idx column of tabXXX.
const QString blankLinesSource = QStringLiteral("xxx");

// Captions the preparing code writes.
namespace cap {
// Caption keys that the layout's items refer to and that writeRequisites, prepareKM3 or
// prepareBlank set through setCaption.
const QString nazvRBE = QStringLiteral("nazvRBE");
const QString filialAZS = QStringLiteral("FilialAZS");
const QString kkmNazv = QStringLiteral("KKMNazv");
const QString softName = QStringLiteral("SoftName");
const QString okpo = QStringLiteral("OKPO");
const QString inn = QStringLiteral("INN");
const QString okdp = QStringLiteral("OKDP");
const QString nproizv = QStringLiteral("NPROIZV");
const QString nreg = QStringLiteral("NREG");
const QString cashier = QStringLiteral("lblKassir");
const QString zDay = QStringLiteral("ZDay");
const QString managerPosition = QStringLiteral("UPRAVDOLJN");
const QString approvalName = QStringLiteral("lblUtverdFIO");
const QString approvalDay = QStringLiteral("lblUtverdDay");
const QString approvalMonth = QStringLiteral("lblUtverdMonth");
const QString approvalYear = QStringLiteral("lblUtverdYear");
const QString kindLine = QStringLiteral("lblVidRascheta");
const QString closingSentence = QStringLiteral("lblUmenshit");
const QString permittedBy = QStringLiteral("lblRazreshil");
const QString total = QStringLiteral("lblItogo");
const QString words = QStringLiteral("lblPropis");
const QString wordsRest = QStringLiteral("lblPropis2");
const QString kopecks = QStringLiteral("lblKop");
const QString operatorName = QStringLiteral("lblKassirOper");
const QString chiefAccountant = QStringLiteral("lblGlBuh");
} // namespace cap

// The two texts that differ between the cash and the card act: the kind line under the title and
// the closing sentence of the summary.
struct KindTexts
{
    QString kindLine;
    QString closingSentence;
};

// cash selects the cash wording; false gives the card wording. Both the filled act (as captions)
// and the blanks (as fixed text) take their texts from here.
KindTexts kindTexts(bool cash)
{
    if (cash)
        return {QStringLiteral("ПО НЕИСПОЛЬЗОВАННЫМ КАССОВЫМ ЧЕКАМ (НАЛ.РАСЧЕТ)"),
                QStringLiteral("На указанную сумму следует уменьшить выручку кассы.")};
    return {QStringLiteral("ПО НЕИСПОЛЬЗОВАННЫМ КАССОВЫМ ЧЕКАМ (Б/НАЛ.РАСЧЕТ)"),
            QStringLiteral("На указанную сумму следует уменьшить выручку по безналичным рассчетам.")};
}

// Body font in bold, for "УТВЕРЖДАЮ", the title lines and "Итого".
ReportFont boldBody()
{
    ReportFont font = formBodyFont();
    font.bold = true;
    return font;
}

// The body font at 8 points for the receipts table's headings and column numbers.
ReportFont tableFont()
{
    ReportFont font = formBodyFont();
    font.pointSize = 8;
    return font;
}

// A body-font text row of lineHeight across the full width, or from left over width when given.
ReportItem line(qreal top, const QString &text, qreal left = 0, qreal width = formWidth)
{
    return ReportItem::text({left, top, width, lineHeight}, text).withFont(formBodyFont());
}

// A row spanning the full form width with its content centred, used for the title lines.
ReportItem centred(qreal top, const ItemContent &content, const ReportFont &font)
{
    return ReportItem{{0, top, formWidth, lineHeight}, content, {}}.withFont(font).withAlignment(Qt::AlignCenter);
}

// The kind's two texts: captions in the act, fixed in a blank.
struct KindContent
{
    ItemContent kindLine;
    ItemContent closingSentence;
};

// An empty optional means the act: the texts stay captions for prepareKM3 to fill per kind. A
// value means a blank whose kind is fixed when the layout is built, so its texts are printed as
// they stand.
KindContent kindContent(std::optional<bool> blankOfKind)
{
    if (!blankOfKind)
        return {Caption{cap::kindLine}, Caption{cap::closingSentence}};
    const KindTexts texts = kindTexts(*blankOfKind);
    return {FixedText{texts.kindLine}, FixedText{texts.closingSentence}};
}

// The column edges of the receipts table.
const qreal columnEdges[] = {0, 14, 44, 60, 90, 122, formWidth};

// index runs from 0 to 5, reading edges index and index + 1; for example column(4, y, h) spans x
// 90 to 122, a width of 32.
QRectF column(int index, qreal top, qreal height)
{
    return {columnEdges[index], top, columnEdges[index + 1] - columnEdges[index], height};
}

// The words start at x 58, right after the 58 mm "согласно акту на сумму" text of the summary, and
// run to the right edge (58 + 132 = 190). The continuation takes the full width at y 23, above the
// closing sentence at y 30.
AmountInWordsLine wordsLine()
{
    return AmountInWordsLine({58, 14, 132, lineHeight}, cap::words,
                             WordsContinuation{{0, 23, formWidth, lineHeight}, cap::wordsRest},
                             cap::kopecks);
}

// The form lines go in the page header so that they repeat on each page; the title's header sets
// formLines to false so they are not printed twice. One millimetre of space is added below them.
void addPageHeader(ReportLayout &layout)
{
    ReportBand &band = layout.band(BandKind::PageHeader);
    band.height = addFormLines(band.items, QStringLiteral("КМ-3"), FormSeries::KM, formWidth) + 1;
}

// Two framed captions 8 mm high, starting 6 mm below top at x 20, with 6 mm value cells beneath
// them, so the block ends 20 mm below top. The number cell stays empty; the date cell shows the
// Z-report's day.
void addDocumentNumberAndDate(QList<ReportItem> &items, qreal top)
{
    const ReportFont small = formSmallFont();
    const QRectF number(20, top + 6, 32, 8);
    const QRectF date(number.right(), number.top(), 32, 8);
    items.append(ReportItem::text(number, QStringLiteral("Номер документа"))
                     .withFont(small).withAlignment(Qt::AlignCenter).withWordWrap().withFrame(allSides));
    items.append(ReportItem::text(date, QStringLiteral("Дата составления"))
                     .withFont(small).withAlignment(Qt::AlignCenter).withWordWrap().withFrame(allSides));
    items.append(ReportItem::cell({number.left(), number.bottom(), number.width(), 6}, allSides));
    items.append(ReportItem::caption({date.left(), date.bottom(), date.width(), 6}, cap::zDay)
                     .withFont(formBodyFont()).withAlignment(Qt::AlignCenter).withFrame(allSides));
}

// Returns the height taken by "УТВЕРЖДАЮ", the manager's position, an unlabelled signature and
// name line (roleWidth 0 leaves no room for a role), and the date indented by 20 mm. The last line
// adds 1 + lineHeight for the date placed 1 mm below the signature.
qreal addApproval(QList<ReportItem> &items, qreal top)
{
    const qreal width = formWidth - approvalLeft;
    items.append(ReportItem::text({approvalLeft, top, width, lineHeight}, QStringLiteral("УТВЕРЖДАЮ"))
                     .withFont(boldBody()));
    qreal y = top + lineHeight;
    y += addRequisiteLines(items, {{QString(), Caption{cap::managerPosition}, QStringLiteral("(должность)")}},
                           {approvalLeft, y}, width);
    y += addSignatureLine(items, {QString(), Caption{cap::approvalName}, std::nullopt, 0}, {approvalLeft, y});
    addDateLine(items, {Caption{cap::approvalDay}, Caption{cap::approvalMonth}, Caption{cap::approvalYear}},
                {approvalLeft + 20, y + 1});
    return y + 1 + lineHeight - top;
}

// blank empties the producer number, registration number, cashier and register model so they can
// be written by hand; "Вид операции" is empty in every variant. The number and date block and the
// approval start at the same y, side by side, and the title follows whichever is lower only in the
// sense that y advances by the approval's height.
void addTitle(ReportLayout &layout, const KindContent &kind, bool blank)
{
    ReportBand &band = layout.band(BandKind::Title);
    const QList<CodeRow> codes{
        {QStringLiteral("по ОКПО"), Caption{cap::okpo}},
        {QStringLiteral("ИНН"), Caption{cap::inn}},
        {QStringLiteral("Вид деятельности по ОКПД"), Caption{cap::okdp}},
        {QStringLiteral("номер производителя"), blank ? ItemContent{FixedText{}} : Caption{cap::nproizv}},
        {QStringLiteral("регистрационный"), blank ? ItemContent{FixedText{}} : Caption{cap::nreg}},
        {QStringLiteral("Кассир"), blank ? ItemContent{FixedText{}} : Caption{cap::cashier}},
        {QStringLiteral("Вид операции"), FixedText{}}};
    const QList<RequisiteLine> lines{
        {QString(), Caption{cap::nazvRBE}, QStringLiteral("(организация, адрес, номер телефона)")},
        {QString(), Caption{cap::filialAZS}, QStringLiteral("(структурное подразделение)")},
        {QStringLiteral("Контрольно-\nкассовая машина"),
         blank ? ItemContent{FixedText{}} : Caption{cap::kkmNazv},
         QStringLiteral("(модель (класс, тип, марка))")},
        {QStringLiteral("Прикладная программа"), Caption{cap::softName}, QStringLiteral("(наименование)")}};
    UnifiedFormHeader header{QStringLiteral("КМ-3"), FormSeries::KM, QStringLiteral("0330103"),
                             codes, lines};
    // The page header already prints the form lines, so the code column starts at the top of the
    // title band.
    header.formLines = false;
    qreal y = addUnifiedFormHeader(band.items, header, formWidth) + 2;

    addDocumentNumberAndDate(band.items, y);
    y += addApproval(band.items, y) + 3;

    band.items.append(centred(y, FixedText{QStringLiteral("АКТ")}, boldBody()));
    band.items.append(centred(y + lineHeight,
                              FixedText{QStringLiteral("О ВОЗВРАТЕ ДЕНЕЖНЫХ СУММ ПОКУПАТЕЛЯМ (КЛИЕНТАМ)")},
                              boldBody()));
    band.items.append(centred(y + 2 * lineHeight, kind.kindLine, boldBody()));
    band.items.append(centred(y + 3 * lineHeight,
                              FixedText{QStringLiteral("(в том числе по ошибочно пробитым чекам)")},
                              formBodyFont()));
    // Four centred title lines take 4 × 5 = 20 mm, plus a 2 mm gap before the commission sentence.
    y += 4 * lineHeight + 2;
    band.items.append(line(y, QStringLiteral("Настоящий акт составлен комиссией, которая установила:")));
    band.height = y + lineHeight + 2;
}

// Six framed columns: a 16 mm word-wrapped heading above a numbered row 1 to 6, both in the table
// font.
void addTableHeading(ReportLayout &layout)
{
    ReportBand &band = layout.band(BandKind::ColumnHeader);
    const QStringList headings{
        QStringLiteral("Номер по порядку"),
        QStringLiteral("Наименование отдела, секции"),
        QStringLiteral("Код бригады"),
        QStringLiteral("Номер чека"),
        QStringLiteral("Сумма чека руб.коп."),
        QStringLiteral("Должность, фамилия, и., о. лица, разрешившего возврат денег по чеку")};
    constexpr qreal headingHeight = 16;
    for (int i = 0; i < headings.size(); ++i) {
        band.items.append(ReportItem::text(column(i, 0, headingHeight), headings[i])
                              .withFont(tableFont()).withAlignment(Qt::AlignCenter)
                              .withWordWrap().withFrame(allSides));
        band.items.append(ReportItem::text(column(i, headingHeight, lineHeight), QString::number(i + 1))
                              .withFont(tableFont()).withAlignment(Qt::AlignCenter).withFrame(allSides));
    }
    band.height = headingHeight + lineHeight;
}

// The act binds NStroki, NVCheka and SVCheka from receiptsSource. A blank binds only the line
// number idx from blankLinesSource and leaves the number, sum and permitting person as empty
// framed cells. The department and brigade columns print "-" in both.
void addReceiptLine(ReportLayout &layout, bool blank)
{
    ReportBand &band = layout.band(BandKind::Detail);
    band.source = blank ? blankLinesSource : receiptsSource;
    band.height = detailHeight;
    const Qt::Alignment centre = Qt::AlignCenter;
    auto cell = [](ReportItem item, Qt::Alignment alignment) {
        return item.withFont(formBodyFont()).withAlignment(alignment).withFrame(allSides);
    };
    const QString source = band.source;
    band.items.append(cell(ReportItem::field(column(0, 0, detailHeight), source,
                                             blank ? QStringLiteral("idx") : QStringLiteral("NStroki")),
                           centre));
    band.items.append(cell(ReportItem::text(column(1, 0, detailHeight), QStringLiteral("-")), centre));
    band.items.append(cell(ReportItem::text(column(2, 0, detailHeight), QStringLiteral("-")), centre));
    if (blank) {
        for (int i = 3; i < 6; ++i)
            band.items.append(ReportItem::cell(column(i, 0, detailHeight), allSides));
        return;
    }
    // The return above for blanks is what keeps these field items, bound to act-only columns, out
    // of a blank layout.
    band.items.append(cell(ReportItem::field(column(3, 0, detailHeight), source, QStringLiteral("NVCheka")),
                           centre));
    // The three spaces after the pattern keep the sums clear of the right frame; totalText pads
    // the total the same way so it lines up under them.
    band.items.append(cell(ReportItem::field(column(4, 0, detailHeight), source, QStringLiteral("SVCheka"),
                                             QStringLiteral("### ### ##0.00   ")),
                           Qt::AlignRight | Qt::AlignVCenter));
    // Every row shows the same caption, the manager's position and initials, wrapped inside the 68
    // mm column.
    band.items.append(cell(ReportItem::caption(column(5, 0, detailHeight), cap::permittedBy),
                           Qt::AlignLeft | Qt::AlignVCenter)
                          .withWordWrap());
}

// Five signature lines, each with the member's title printed in the position cell; only the first
// line carries the "Члены комиссии:" role, since role is cleared after it. The chief accountant
// and the operator take names from captions; the others leave theirs blank.
void addCommission(QList<ReportItem> &items, qreal top)
{
    const QList<std::pair<QString, ItemContent>> members{
        {QStringLiteral("Заведующий отделом (секцией)"), FixedText{}},
        {QStringLiteral("Старший кассир"), FixedText{}},
        {QStringLiteral("Кассир-операционист"), Caption{cap::operatorName}},
        {QStringLiteral("Главный бухгалтер"), Caption{cap::chiefAccountant}},
        {QStringLiteral("-"), FixedText{}}};
    qreal y = top;
    QString role = QStringLiteral("Члены комиссии:");
    for (const auto &[position, name] : members) {
        y += addSignatureLine(items,
                              {.role = role, .name = name, .position = FixedText{position},
                               .roleWidth = 30, .positionWidth = 55},
                              {0, y})
             + 1;
        role.clear();
    }
}

// Positions are millimetres inside the summary band: "Итого" ends 2 mm before column 4, and the
// total sits in column 4 under the sums. The band height reserves 9 mm for each of the five
// commission lines that start at 48.
void addSummary(ReportLayout &layout, const KindContent &kind)
{
    ReportBand &band = layout.band(BandKind::Summary);
    band.items.append(ReportItem::text({0, 0, columnEdges[4] - 2, detailHeight}, QStringLiteral("Итого"))
                          .withFont(boldBody()).withAlignment(Qt::AlignRight | Qt::AlignVCenter));
    band.items.append(ReportItem::caption(column(4, 0, detailHeight), cap::total)
                          .withFont(formBodyFont()).withAlignment(Qt::AlignRight | Qt::AlignVCenter)
                          .withFrame(allSides));
    band.items.append(line(9, QStringLiteral("Выдано покупателям (клиентам)  по  возвращенным  ими  "
                                             "кассовым  чекам  (по ошибочно про-")));
    band.items.append(line(14, QStringLiteral("битым чекам) согласно акту на сумму"), 0, 58));
    // Placed here with the same geometry that fill and fillBlank later use through a fresh
    // wordsLine().
    wordsLine().addTo(band.items);
    band.items.append(ReportItem{{0, 30, formWidth, lineHeight}, kind.closingSentence, {}}.withFont(formBodyFont()));
    band.items.append(line(36, QStringLiteral("Перечисленные   возвращенные   покупателями   (клиентами) "
                                              "чеки  (ошибочно  пробитые  чеки)")));
    band.items.append(line(41, QStringLiteral("погашены и прилагаются к акту. Приложение:"), 0, 68));
    band.items.append(line(41, QStringLiteral("кассовый чек №"), 68, 26));
    // An underlined space after "кассовый чек №" for the receipt number, written by hand.
    band.items.append(ReportItem::cell({94, 41, 40, lineHeight}, FrameSide::Bottom));
    addCommission(band.items, 48);
    band.height = 48 + 5 * 9;
}

// An empty optional builds the act filled by prepareKM3; true builds the cash blank and false the
// card blank. letTextsShrink runs last so that it covers every band's items.
ReportLayout km3Layout(std::optional<bool> blankOfKind)
{
    const bool blank = blankOfKind.has_value();
    const KindContent kind = kindContent(blankOfKind);
    ReportLayout layout;
    addPageHeader(layout);
    addTitle(layout, kind, blank);
    addTableHeading(layout);
    addReceiptLine(layout, blank);
    addSummary(layout, kind);
    letTextsShrink(layout);
    return layout;
}

// The station's requisites as the documents last opened them; opened when nothing has opened
// them yet (the export program).
QString requisite(TfDM &dm, const QString &column)
{
    if (!dm.tabFILIAL.isOpen())
        dm.tabFILIAL.open();
    return dm.tabFILIAL.field(column).asString();
}

// Same open-on-demand pattern as requisite, but over adoqFILIAL; it supplies the division and the
// software name.
QString composedRequisite(TfDM &dm, const QString &column)
{
    if (!dm.adoqFILIAL.isOpen())
        dm.adoqFILIAL.open();
    return dm.adoqFILIAL.field(column).asString();
}

// A column of the register's Z-report; empty when none is open.
Field zActiveField(const DocumentContext &context, const QString &column)
{
    const Query &zActive = context.dm.adoqZActive;
    // When no Z-report is open, a valueless Field of ColumnKind::Other under the same name is
    // returned rather than a field of a closed query.
    return zActive.isOpen() ? zActive.field(column) : Field(column, {}, ColumnKind::Other);
}

// What the act and its blanks print alike: the station and the manager's approval.
void writeRequisites(ReportLayout &layout, TfDM &dm)
{
    layout.setCaption(cap::nazvRBE, requisite(dm, QStringLiteral("nazvRBE")));
    layout.setCaption(cap::okpo, requisite(dm, QStringLiteral("OKPO")));
    layout.setCaption(cap::inn, requisite(dm, QStringLiteral("INN")));
    layout.setCaption(cap::okdp, requisite(dm, QStringLiteral("OKDP")));
    layout.setCaption(cap::managerPosition, requisite(dm, QStringLiteral("UPRAVDOLJN")));
    layout.setCaption(cap::approvalName, fioInitials(requisite(dm, QStringLiteral("UPRAVFIO")), false));
    layout.setCaption(cap::filialAZS, composedRequisite(dm, QStringLiteral("FilialAZS")));
    layout.setCaption(cap::softName, composedRequisite(dm, QStringLiteral("SoftName")));
}

// Right-aligned in 12 characters with two decimals, then three spaces, with the locale's decimal
// point: 1234.5 gives "     1234.50   ", and with a comma locale "     1234,50   ".
QString totalText(double total)
{
    return QString::asprintf("%12.2f   ", total).replace(u'.', QLocale::system().decimalPoint());
}

// Column names match the fields that addReceiptLine binds, and each row's values follow the same
// order: line, number, sum.
std::shared_ptr<const RowSource> receiptRows(const QList<RefundReceipt> &receipts)
{
    auto rows = std::make_shared<MemoryRowSource>(
        QStringList{QStringLiteral("NStroki"), QStringLiteral("NVCheka"), QStringLiteral("SVCheka")});
    for (const RefundReceipt &receipt : receipts)
        rows->appendRow({receipt.line, receipt.number, receipt.sum});
    return rows;
}

// Adds each receipt's sum as Money; prepareKM3 converts the result to double for the total caption
// and the words.
Money sumOf(const QList<RefundReceipt> &receipts)
{
    Money total;
    for (const RefundReceipt &receipt : receipts)
        total += receipt.sum.value<Money>();
    return total;
}

// Opens the requisites and the Z-report before prepareKM3 reads them, then takes the receipts
// stored for the Z-report context.idZ of the chosen kind.
ReportLayout prepareStoredAct(DocumentContext &context, bool cash)
{
    openRequisites(context.dm);
    openZActive(context);
    return prepareKM3(context, cash, storedReceipts(context.dm, context.idZ, cash));
}

// Opens the Z-report first, because refundTotal reads its NalVozvrat or KredStorno column.
bool hasRefunds(DocumentContext &context, bool cash)
{
    openZActive(context);
    return refundTotal(context, cash) > 0;
}

// Starts from the prebuilt blank of the kind, so kind texts are already fixed. It writes only the
// requisites and the chief accountant, lays dashes through the continuation of the words line, and
// adds one numbered empty detail line per row of tabXXX.
ReportLayout prepareBlank(DocumentContext &context, bool cash)
{
    TfDM &dm = context.dm;
    ReportLayout layout = cash ? qrKM3BLNAL() : qrKM3BLBNAL();
    writeRequisites(layout, dm);
    layout.setCaption(cap::chiefAccountant, fioInitials(requisite(dm, QStringLiteral("BUHGALTER")), true));
    wordsLine().fillBlank(layout);
    if (!dm.tabXXX.isOpen())
        dm.tabXXX.open();
    auto lines = std::make_shared<MemoryRowSource>(QStringList{QStringLiteral("idx")});
    for (int row = 0; row < dm.tabXXX.recordCount(); ++row)
        lines->appendRow({dm.tabXXX.value(row, dm.tabXXX.columnIndex(QStringLiteral("idx")))});
    layout.setSource(blankLinesSource, lines);
    return layout;
}

} // namespace

// The act's layout, with kind texts and all data left as captions.
ReportLayout qrKM3()
{
    return km3Layout(std::nullopt);
}

ReportLayout qrKM3BLNAL()
{
    return km3Layout(true);
}

ReportLayout qrKM3BLBNAL()
{
    return km3Layout(false);
}

// Cash reads NalVozvrat and card reads KredStorno from the open Z-report.
double refundTotal(const DocumentContext &context, bool cash)
{
    return zActiveField(context, cash ? QStringLiteral("NalVozvrat") : QStringLiteral("KredStorno"))
        .asFloat();
}

// Fills the act's layout for one kind: kind texts, requisites, the approval date from the shift
// date, the permitting person as "position, initials", the cashier (also used as the commission's
// operator) and the Z-report register fields. The total and words come from the sum of receipts,
// and the rows are registered under receiptsSource.
ReportLayout prepareKM3(DocumentContext &context, bool cash, const QList<RefundReceipt> &receipts)
{
    TfDM &dm = context.dm;
    ReportLayout layout = qrKM3();
    const KindTexts texts = kindTexts(cash);
    layout.setCaption(cap::kindLine, texts.kindLine);
    layout.setCaption(cap::closingSentence, texts.closingSentence);

    writeRequisites(layout, dm);
    const DocDateParts approvalDate = dateToDocParts(context.shift.date);
    layout.setCaption(cap::approvalDay, approvalDate.day);
    layout.setCaption(cap::approvalMonth, approvalDate.month);
    layout.setCaption(cap::approvalYear, approvalDate.year);
    const QString manager = fioInitials(requisite(dm, QStringLiteral("UPRAVFIO")), false);
    layout.setCaption(cap::permittedBy, requisite(dm, QStringLiteral("UPRAVDOLJN")) + QStringLiteral(", ") + manager);
    layout.setCaption(cap::chiefAccountant, fioInitials(requisite(dm, QStringLiteral("BUHGALTER")), false));
    const QString cashier = fioInitials(chosenOperator(context.shift.operator1), false);
    layout.setCaption(cap::cashier, cashier);
    layout.setCaption(cap::operatorName, cashier);

    layout.setCaption(cap::kkmNazv, zActiveField(context, QStringLiteral("KKMNazv")).asString());
    layout.setCaption(cap::nproizv, zActiveField(context, QStringLiteral("nproizv")).asString());
    layout.setCaption(cap::nreg, zActiveField(context, QStringLiteral("nreg")).asString());
    layout.setCaption(cap::zDay, zActiveField(context, QStringLiteral("ZDay")).asString());

    const double total = sumOf(receipts).toDouble();
    layout.setCaption(cap::total, totalText(total));
    wordsLine().fill(layout, total);
    layout.setSource(receiptsSource, receiptRows(receipts));
    return layout;
}

QString km3JobName(const DocumentContext &context, bool cash)
{
    return printJobName(cash ? QStringLiteral("КМ-3 нал.") : QStringLiteral("КМ-3 безнал."),
                        context);
}

// Prepares the act from the xVozvrat receipts, then shows it in preview or sends it to
// context.printer; both paths use the same job name.
void printOneKM3(DocumentContext &context, bool cash, OutputMode mode, QWidget *parent)
{
    const ReportLayout layout = prepareKM3(context, cash, xVozvratReceipts(context.dm));
    if (mode == OutputMode::Preview)
        preview(layout, parent, km3JobName(context, cash));
    else
        printWithReport(layout, {km3JobName(context, cash), context.printer});
}

// Built once and shared by all callers. "km3" prepares the cash act when cash refunds exist and
// the card act otherwise, and its second callable returns true when either kind has refunds; the
// blank commands give only a preparing callable.
const QList<DocumentCommand> &km3Documents()
{
    static const QList<DocumentCommand> commands{
        {QStringLiteral("km3"), QStringLiteral("KM3 АКТ ВОЗВР."),
         [](DocumentContext &context) { return prepareStoredAct(context, hasRefunds(context, true)); },
         [](DocumentContext &context) { return hasRefunds(context, true) || hasRefunds(context, false); }},
        {QStringLiteral("km3-cash"), QStringLiteral("КМ3 (нал. расчет)"),
         [](DocumentContext &context) { return prepareStoredAct(context, true); },
         [](DocumentContext &context) { return hasRefunds(context, true); }},
        {QStringLiteral("km3-card"), QStringLiteral("КМ3 (безнал. расчет)"),
         [](DocumentContext &context) { return prepareStoredAct(context, false); },
         [](DocumentContext &context) { return hasRefunds(context, false); }},
        {QStringLiteral("km3-cash-blank"), QStringLiteral("KM3 (наличн)"),
         [](DocumentContext &context) { return prepareBlank(context, true); }},
        {QStringLiteral("km3-card-blank"), QStringLiteral("КМ3 (безнал)"),
         [](DocumentContext &context) { return prepareBlank(context, false); }},
    };
    return commands;
}
