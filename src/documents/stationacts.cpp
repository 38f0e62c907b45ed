/*
 * Builds the printed act that determines the revenue, and its appendix on corrective encashment,
 * withdrawal and deposit. It also lists both acts, together with the transfer acts, as station
 * documents. Each layout goes into a single title band, built from the top down: small helpers
 * append their items at a given top and return the height they used, which the caller adds to its
 * running y. The print functions first open the requisites, recompute the balances and open the
 * active Z-report. Only then do they build the layout, bind it to those datasets and write its
 * captions.
 */
#include "stationacts.h"

#include "db/datamodule.h"
#include "documents/formparts.h"
#include "documents/formsources.h"
#include "documents/rubproc.h"
#include "documents/shiftformblocks.h"
#include "documents/transferact.h"

namespace {

// Dataset name under which printKAkt binds the act's own query; the act number reads its "nakt"
// field from it.
const QString actQuery = QStringLiteral("adoqKAkt");
// Caption names for the register line's three date cells; writeZReportDate fills them once the
// layout is bound.
const QString zDayCaption = QStringLiteral("lblZDay");
const QString zMonthCaption = QStringLiteral("lblZMonth");
const QString zYearCaption = QStringLiteral("lblZYear");
// The revenue figures' pattern ends in blanks that stand after each right-aligned amount; the
// appendix's pattern has none.
const QString revenuePattern = QStringLiteral("### ### ##0.00     ");
const QString appendixPattern = QStringLiteral("### ### ##0.00");

constexpr qreal lineHeight = 5.5;
// Width of each half of the heading: the organisation starts at the left edge and the structural
// unit ends at the right edge.
constexpr qreal headingHalf = 95;
constexpr qreal dateLineLeft = 130;
constexpr qreal figureLabelWidth = 125;
constexpr qreal figureValueWidth = 50;
constexpr qreal signatureSpacing = 10;
// The acts' running text stands in the middle of its line.
constexpr Qt::Alignment middleLeft = Qt::AlignLeft | Qt::AlignVCenter;

// A date line left empty for the day the act is drawn up or entered.
DateLine emptyDate(bool guillemets, const QString &yearPrefix = {})
{
    // All three cells are empty fixed text, so they print blank. Only the guillemets flag and the
    // year prefix differ between the acts: the revenue act passes true and "20", the appendix
    // passes false and no prefix.
    return {FixedText{}, FixedText{}, FixedText{}, guillemets, yearPrefix};
}

// The organisation at the left, the structural unit at the right, and an empty date line beneath.
qreal addActHeading(QList<ReportItem> &items, qreal width, const DateLine &date)
{
    // The returned height is 2 × 5.5 + 4 = 15. It covers the heading line and the date line placed
    // at 5.5 + 2 = 7.5.
    items.append(ReportItem{{0, 0, headingHalf, lineHeight}, requisiteField(QStringLiteral("nazvRBE")), {}}
                     .withFont(formBodyFont()));
    items.append(ReportItem{{width - headingHalf, 0, headingHalf, lineHeight},
                            composedRequisiteField(QStringLiteral("FilialAZS")),
                            {}}
                     .withFont(formBodyFont())
                     .withAlignment(Qt::AlignRight | Qt::AlignVCenter));
    addDateLine(items, date, {dateLineLeft, lineHeight + 2});
    return 2 * lineHeight + 4;
}

// "Кассовый аппарат №" and "Z-очет №" of the Z-report, "от" and its date, all as high as the
// date line's cells.
qreal addRegisterLine(QList<ReportItem> &items, qreal top)
{
    constexpr qreal height = 5;
    items.append(formText({0, top, 32, height}, QStringLiteral("Кассовый аппарат №"), middleLeft));
    // The register's serial number and the Z-report number come straight from the active Z-report
    // row. The date instead goes through captions, because it must first be split into day, month
    // and year.
    items.append(underlined({32, top, 30, height}, zActiveField(QStringLiteral("nproizv")),
                            Qt::AlignCenter));
    items.append(formText({66, top, 17, height}, QStringLiteral("Z-очет №"), middleLeft));
    items.append(underlined({83, top, 16, height}, zActiveField(QStringLiteral("NZ")),
                            Qt::AlignCenter));
    items.append(formText({101, top, 5, height}, QStringLiteral("от"), middleLeft));
    addDateLine(items, {Caption{zDayCaption}, Caption{zMonthCaption}, Caption{zYearCaption}},
                {106, top});
    // Only the row's own height is returned; callers add their own gap after it, 3 in the revenue
    // act and 5 in the appendix.
    return height;
}

// The Z-report's date split for the date line; empty cells when there is no Z-report.
void writeZReportDate(ReportLayout &layout, const Query &zActive)
{
    // An empty Z-report dataset and an empty ZDay both give default-constructed parts, so
    // dateToDocParts is only called with a non-empty text.
    const QString day = zActive.isEmpty() ? QString()
                                          : zActive.field(QStringLiteral("ZDay")).asString();
    const DocDateParts parts = day.isEmpty() ? DocDateParts{} : dateToDocParts(day);
    layout.setCaption(zDayCaption, parts.day);
    layout.setCaption(zMonthCaption, parts.month);
    layout.setCaption(zYearCaption, parts.year);
}

// Balances are stored where the window can write them; the export program reads them as stored.
void recomputeBalances(DocumentContext &context)
{
    // The callback is optional; without it the balances are printed as they are stored.
    if (context.recomputeBalances)
        context.recomputeBalances();
}

// The common first steps of both acts, the closing balances brought up to date on the way.
void openActData(DocumentContext &context)
{
    // The Z-report is opened only after the recomputation, so it is read after any balances were
    // rewritten.
    openRequisites(context.dm);
    recomputeBalances(context);
    openZActive(context);
}

// Binds the requisites and the active Z-report to a layout that is already built, then splits the
// Z-report date into its captions. Both print functions call it after openActData.
void bindActData(ReportLayout &layout, DocumentContext &context)
{
    setRequisiteSources(layout, context.dm);
    setDatasetSource(layout, zActiveQuery, context.dm.adoqZActive);
    writeZReportDate(layout, context.dm.adoqZActive);
}

// --- The act determining the revenue ---

qreal addCommission(QList<ReportItem> &items, qreal top)
{
    // Four commission members follow, each with a blank underlined cell for a name. The returned
    // height is 5.5 + 4 × 6 = 29.5.
    items.append(formText({0, top, 60, lineHeight}, QStringLiteral("Комиссия в составе:"), middleLeft));
    qreal y = top + lineHeight;
    for (const char *member : {"1. Управляющий (мастер) АЗС", "2. Администратор АЗС",
                               "3. Оператор-кассир (начальник смены)", "4. Оператор-кассир"}) {
        items.append(formText({5, y, 65, lineHeight}, QString::fromUtf8(member), middleLeft));
        items.append(underlined({72, y, 80, lineHeight}, FixedText{}, Qt::AlignLeft));
        y += lineHeight + 0.5;
    }
    return y - top;
}

qreal addFigures(QList<ReportItem> &items, qreal top)
{
    // Each figure row has a 125-wide label and a 50-wide underlined value from the active
    // Z-report. Twelve rows at 6 each give a height of 72.
    const QList<std::pair<QString, QString>> figures{
        {QStringLiteral("Показания накопительных счетчиков на момент закрытия смены"), "NarPROD"},
        {QStringLiteral("Показания накопительных счетчиков на конец предыдущей смены"), "NarPRODpred"},
        {QStringLiteral("Итого выручка по показаниям счетчика"), "SumProd"},
        {QStringLiteral("Возврат по налу"), "NalVozvrat"},
        {QStringLiteral("Возврат по безналу"), "KredStorno"},
        {QStringLiteral("Итого выручка по наличным"), "NalViruchka"},
        {QStringLiteral("Итого выручка по безналу"), "KredViruchka"},
        {QStringLiteral("Сумма наличности в кассе"), "realsumkass"},
        {QStringLiteral("Сдано платежных документов"), "KredViruchka"},
        {QStringLiteral("Расхождение по наличности"), "dNalViruchka"},
        {{}, {}}, // a line left for the reason of the difference
        {QStringLiteral("Расхождение по безналу"), "dBNalViruchka"}};
    qreal y = top;
    for (const auto &[label, column] : figures) {
        // The entry with an empty column becomes one bottom-ruled cell spanning both the label and
        // the value, a line to write on by hand.
        if (column.isEmpty()) {
            items.append(ReportItem::cell({0, y, figureLabelWidth + figureValueWidth, lineHeight},
                                          FrameSide::Bottom));
        } else {
            items.append(formText({0, y, figureLabelWidth, lineHeight}, label, middleLeft));
            items.append(underlined({figureLabelWidth, y, figureValueWidth, lineHeight},
                                    zActiveField(column, revenuePattern),
                                    Qt::AlignRight | Qt::AlignVCenter));
        }
        y += lineHeight + 0.5;
    }
    return y - top;
}

// The goods report a commission fills in by hand when it recognises more cash than the Z-report.
qreal addGoodsTable(QList<ReportItem> &items, qreal top, qreal width)
{
    items.append(formText({0, top, width, lineHeight},
                          QStringLiteral("При признании наличной выручки больше, чем по Z-отчету, "
                                         "заполняются данные товарного отчета:"), middleLeft));
    // The table starts one unit below the introductory line. The heading row and the six goods
    // rows come from one grid call. The total row comes from a second call in bold, placed
    // directly under the first by its returned height.
    const qreal tableTop = top + lineHeight + 1;
    const FormGrid grid({55, 35, 35, 45}, 10);
    QList<GridCell> cells;
    int column = 0;
    for (const char *heading : {"Бензин", "Литраж", "Цена", "Сумма"})
        cells.append({column++, 0, FixedText{QString::fromUtf8(heading)}});
    const QStringList goods{QStringLiteral("  АИ-98"), QStringLiteral("  АИ-95"),
                            QStringLiteral("  АИ-92"), QStringLiteral("  АИ-80"),
                            QStringLiteral("  Д/Т"), QStringLiteral("  Прочие товары")};
    for (int row = 0; row < goods.size(); ++row) {
        // Goods names sit left-aligned in column 0; columns 1 to 3 of each row are empty cells for
        // litres, price and sum.
        cells.append({0, row + 1, FixedText{goods.at(row)}, 1, 1, Qt::AlignLeft | Qt::AlignVCenter});
        for (int value = 1; value < 4; ++value)
            cells.append({value, row + 1});
    }
    const QList<qreal> rows(goods.size() + 1, lineHeight);
    qreal height = addGridCells(items, grid, rows, cells, tableTop, formBodyFont());
    ReportFont bold = formBodyFont();
    bold.bold = true;
    height += addGridCells(items, grid, {lineHeight},
                           {{0, 0, FixedText{QStringLiteral("  ИТОГО")}, 1, 1,
                             Qt::AlignLeft | Qt::AlignVCenter},
                            {1, 0}, {2, 0}, {3, 0}},
                           tableTop + height, bold);
    // The height counts from the given top, so it includes the introductory line and its gap.
    return tableTop + height - top;
}

qreal addDecision(QList<ReportItem> &items, qreal top)
{
    items.append(formText({0, top, 60, lineHeight}, QStringLiteral("Комиссия постановила:"), middleLeft));
    // Each recognised sum row is 6.5 below the last. The returned height is 6.5 + 2 × 6.5 + 5.5 =
    // 25, the last 5.5 being the book note's line and its date line at x 90.
    qreal y = top + lineHeight + 1;
    const QList<std::pair<QString, QString>> recognised{
        {QStringLiteral("ПРИЗНАТЬ СУММУ НАЛИЧНОЙ ВЫРУЧКИ"), QStringLiteral("realNalViruchka")},
        {QStringLiteral("ПРИЗНАТЬ СУММУ БЕЗНАЛИЧНОЙ ВЫРУЧКИ"), QStringLiteral("realBNalViruchka")}};
    for (const auto &[label, column] : recognised) {
        items.append(formText({0, y, 80, lineHeight}, label, middleLeft));
        items.append(underlined({80, y, 45, lineHeight}, zActiveField(column), Qt::AlignCenter));
        y += lineHeight + 1;
    }
    items.append(formText({0, y, 90, lineHeight},
                          QStringLiteral("АКТ ОТРАЖЕН В КНИГЕ КАССИРА-ОПЕРАЦИОНИСТА"), middleLeft));
    addDateLine(items, emptyDate(true, QStringLiteral("20")), {90, y});
    return y + lineHeight - top;
}

qreal addCommissionSignatures(QList<ReportItem> &items, qreal top)
{
    items.append(formText({0, top, 60, lineHeight}, QStringLiteral("Подписи членов комиссии:"), middleLeft));
    qreal y = top + lineHeight + 1;
    // One empty text serves as the name on every signature line and as the fourth position,
    // leaving them to be written by hand.
    const FixedText empty;
    const QList<ItemContent> positions{requisiteField(QStringLiteral("UPRAVDOLJN")),
                                       FixedText{QStringLiteral("Оператор")},
                                       FixedText{QStringLiteral("Оператор")}, empty};
    // Four signature lines, 10 apart, follow the heading and its 6.5 gap, so the height is 6.5 +
    // 40 = 46.5. The first position comes from the UPRAVDOLJN requisite.
    for (const ItemContent &position : positions) {
        addSignatureLine(items, {.name = empty, .position = position, .roleWidth = 0,
                                 .nameBeforeSignature = true},
                         {0, y});
        y += signatureSpacing;
    }
    return y - top;
}

ReportLayout revenueActLayout()
{
    ReportLayout layout;
    const qreal width = printableWidth(layout);
    ReportBand &title = layout.band(BandKind::Title);
    QList<ReportItem> &items = title.items;
    // Every section below adds its returned height plus a gap to y. The title band's final height
    // is y + 4, which holds the 4-high note at the bottom.
    qreal y = addActHeading(items, width, emptyDate(true, QStringLiteral("20"))) + 2;

    // "АКТ №" is right-aligned in the left half, and the number starts 2 units past the middle in
    // the same 12-point bold, so the two read as one line.
    items.append(boldText({0, y, width / 2, 7}, QStringLiteral("АКТ №"), 12,
                          Qt::AlignRight | Qt::AlignVCenter));
    ReportFont numberFont = formBodyFont();
    numberFont.pointSize = 12;
    numberFont.bold = true;
    items.append(ReportItem{{width / 2 + 2, y, 40, 7}, DataField{actQuery, QStringLiteral("nakt"), {}}, {}}
                     .withFont(numberFont));
    y += 7;
    items.append(formText({0, y, width, lineHeight}, QStringLiteral("Об определении выручки"),
                          Qt::AlignCenter));
    y += lineHeight + 3;
    y += addCommission(items, y) + 2;
    y += addRegisterLine(items, y) + 3;
    y += addFigures(items, y) + 2;
    y += addGoodsTable(items, y, width) + 2;
    y += addDecision(items, y) + 2;
    y += addCommissionSignatures(items, y);
    ReportFont note = formSmallFont();
    note.pointSize = 7;
    items.append(ReportItem::text({0, y, width, 4},
                                  QStringLiteral("Примечание: соответствие суммы в кассе по Z-отчету "
                                                 "производится корректирующей инкассацией или вносом "
                                                 "наличных в следующую смену"))
                     .withFont(note));
    title.height = y + 4;
    letTextsShrink(layout);
    return layout;
}

// --- The appendix on the corrective encashment, withdrawal and deposit ---

const QString managerNameCaption = QStringLiteral("lblUpravFIO");
// These three captions hold the names on the appendix's signature lines; printKorInkassVn writes
// them after binding.
const QString accountantNameCaption = QStringLiteral("lblBuhFIO");
const QString operatorNameCaption = QStringLiteral("lblOperFIO");

qreal addCorrections(QList<ReportItem> &items, qreal top)
{
    // The labels carry their own blanks, which line "на сумму" up in the form's serif font.
    const QList<std::pair<QString, QString>> corrections{
        {QStringLiteral("ИНКАССАЦИЯ (корректирующая) на сумму "), QStringLiteral("skorrinkass")},
        {QStringLiteral("ВЫНОС (корректирующий)              на сумму "), QStringLiteral("skorrvinos")},
        {QStringLiteral("ВНОС (корректирующий)                  на сумму "), QStringLiteral("skorrvnos")},
        {QStringLiteral("Фактический остаток в кассе "), QStringLiteral("realsumkass")}};
    qreal y = top;
    for (const auto &[label, column] : corrections) {
        items.append(formText({0, y, 75, lineHeight}, label, middleLeft));
        items.append(underlined({75, y, 40, lineHeight}, zActiveField(column, appendixPattern),
                                Qt::AlignRight | Qt::AlignVCenter));
        y += lineHeight + 2;
    }
    return y - top;
}

qreal addAppendixSignatures(QList<ReportItem> &items, qreal top)
{
    // Three signature lines, 12 apart, are followed by an unframed empty date line, for a height
    // of 3 × 12 + 5.5 = 41.5.
    const QList<SignatureLine> lines{
        {.role = QStringLiteral("ОПЕРАЦИЮ РАЗРЕШИЛ"), .name = Caption{managerNameCaption},
         .position = requisiteField(QStringLiteral("UPRAVDOLJN")), .boldRole = true,
         .nameBeforeSignature = true},
        {.role = QStringLiteral("СОГЛАСОВАНО"), .name = Caption{accountantNameCaption},
         .position = FixedText{QStringLiteral("Гл.бухгалтер")}, .boldRole = true,
         .nameBeforeSignature = true},
        {.role = QStringLiteral("Оператор-контролер-кассир"), .name = Caption{operatorNameCaption},
         .nameBeforeSignature = true}};
    qreal y = top;
    for (const SignatureLine &line : lines) {
        addSignatureLine(items, line, {0, y});
        y += signatureSpacing + 2;
    }
    addDateLine(items, emptyDate(false), {0, y});
    return y + lineHeight - top;
}

ReportLayout appendixLayout()
{
    ReportLayout layout;
    const qreal width = printableWidth(layout);
    ReportBand &title = layout.band(BandKind::Title);
    QList<ReportItem> &items = title.items;
    qreal y = addActHeading(items, width, emptyDate(false)) + 4;
    // The act number and date are printed as underscores, for filling in by hand.
    items.append(boldText({0, y, width, 7},
                          QStringLiteral("ПРИЛОЖЕНИЕ К АКТУ № _____ (об определении выручки)"), 12,
                          Qt::AlignCenter));
    y += 12;
    y += addRegisterLine(items, y) + 5;
    items.append(formText({0, y, width, lineHeight},
                          QStringLiteral("В соответсвии с Актом № _____ от ____.______________.20___ "
                                         "г.   для коррекции:"), middleLeft));
    y += lineHeight + 1;
    items.append(boldText({0, y, 25, lineHeight}, QStringLiteral("ВЫПОЛНЕН(А)"), 9));
    items.append(formText({25, y, 100, lineHeight},
                          QStringLiteral("о коррекции ошибочной суммы в кассе"), middleLeft));
    y += lineHeight + 5;
    y += addCorrections(items, y) + 6;
    y += addAppendixSignatures(items, y) + 6;
    items.append(ReportItem::text({0, y, width, 4},
                                  QStringLiteral("Примечание: настоящий Акт является приложением к "
                                                 "Акту об определении выручки"))
                     .withFont(formSmallFont()));
    title.height = y + 4;
    letTextsShrink(layout);
    return layout;
}

} // namespace

// Returns the revenue act without any data bound; printKAkt binds it.
ReportLayout qrAktNB()
{
    return revenueActLayout();
}

ReportLayout qrKorInkassVn()
{
    return appendixLayout();
}

ReportLayout printKAkt(DocumentContext &context)
{
    openActData(context);
    Query &act = context.dm.adoqKAkt;
    // The act query is closed before its idz parameter is set, so the next open reads the act for
    // the context's Z-report.
    act.close();
    act.setParam(QStringLiteral("idz"), context.idZ);
    act.open();
    ReportLayout layout = qrAktNB();
    bindActData(layout, context);
    setDatasetSource(layout, actQuery, act);
    return layout;
}

// The appendix has no query of its own. The accountant and the manager come from station
// requisites shortened by fioInitials with true; the cashier is the shift's first operator.
ReportLayout printKorInkassVn(DocumentContext &context)
{
    openActData(context);
    ReportLayout layout = qrKorInkassVn();
    bindActData(layout, context);
    TfDM &dm = context.dm;
    layout.setCaption(accountantNameCaption,
                      fioInitials(stationRequisite(dm, QStringLiteral("BUHGALTER")), true));
    layout.setCaption(operatorNameCaption, chosenOperatorInitials(context.shift.operator1));
    layout.setCaption(managerNameCaption,
                      fioInitials(stationRequisite(dm, QStringLiteral("UPRAVFIO")), true));
    return layout;
}

const QList<DocumentCommand> &stationActDocuments()
{
    // Built on the first call and returned by reference afterwards. The first two entries print
    // this file's acts; the last two print the filled and blank transfer acts.
    static const QList<DocumentCommand> documents{
        {QStringLiteral("revenue-act"), QStringLiteral("АКТ-Нал/БНал"), printKAkt, {},
         QStringLiteral("Акт об определении выручки")},
        {QStringLiteral("correction-appendix"), QStringLiteral("Кор.ИНКАС/Внос"), printKorInkassVn, {},
         QStringLiteral("Приложение к акту об определении выручки")},
        {QStringLiteral("transfer"), QStringLiteral("ВНОС/ВЫНОС(ОБЩ)"), btnAktPerenosClick},
        {QStringLiteral("transfer-blank"), QStringLiteral("ПЕРЕНОС (бланк)"), mPERENOSClick},
    };
    return documents;
}
