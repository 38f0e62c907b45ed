/*
 * Lays out the pages of the cash book form KO-4: a sheet filled from one register's Z-report, a
 * sheet from the shift's summed Z-reports, an empty blank, and the book's title and closing pages.
 * cashBookSheet builds all three sheets from SheetTraits, which choose the data source, the cross
 * mark and the note. The print functions then bind the form sources, open the query the sheet
 * reads and fill its named captions with setCaption. Each block returns its height, and the caller
 * stacks the blocks top-down by adding that height to a running y. cashBookDocuments ties the five
 * commands to these builders.
 */
#include "cashbook.h"

#include "db/datamodule.h"
#include "documents/formblocks.h"
#include "documents/formgrid.h"
#include "documents/formsources.h"
#include "documents/rubproc.h"
#include "documents/shifttexts.h"
#include "platform/report/reportpainter.h"

namespace {

// Names of the captions that the layouts declare and that the print functions later fill, so each
// name has to match on both sides.
const QString headingCaption = QStringLiteral("heading");
const QString cashierCaption = QStringLiteral("cashier");
const QString accountantCaption = QStringLiteral("accountant");
const QString receiptsCountCaption = QStringLiteral("receiptsCount");
const QString paymentsCountCaption = QStringLiteral("paymentsCount");
const QString blankManufacturerCaption = QStringLiteral("blankManufacturerNumber");
const QString blankRegistrationCaption = QStringLiteral("blankRegistrationNumber");
const QString headPositionCaption = QStringLiteral("headPosition");
const QString headCaption = QStringLiteral("head");
const QString chiefAccountantCaption = QStringLiteral("chiefAccountant");
const QString yearCaption = QStringLiteral("year");
const QString sheetCountCaption = QStringLiteral("sheetCount");
const QString sheetNumberCaption = QStringLiteral("sheetNumber");

const QString headingText = QStringLiteral("КАССА ЗА ");
// Format of every amount field: digits grouped in threes, always at least one digit before the
// point and two after it.
const QString amountPattern = QStringLiteral("### ### ##0.00");

// Row heights of the sheet's table and blocks; addMovementTable stacks the heading row, the number
// row and each entry on them.
constexpr qreal headerBandHeight = 20;
constexpr qreal tableHeadingHeight = 14;
constexpr qreal columnNumberHeight = 5;
constexpr qreal lineHeight = 7;
constexpr qreal fieldHeight = 5;
constexpr qreal bottomLineHeight = 4;
// The book's sheet count, in figures and in words, shrinks to fit its cell down to this size.
constexpr qreal minimumCountPointSize = 6;

// Where the counts of the checked orders stand, written in words.
constexpr qreal countLeft = 96;
// countLeft + countWidth = 156 is where the words «приходных» and «расходных» start.
constexpr qreal countWidth = 60;

ReportFont headingFont()
{
    return {.pointSize = 8};
}

// Register reads one Z-report, Shift reads the shift's summed Z-reports, and Blank has no amounts.
enum class SheetKind { Register, Shift, Blank };

// What sets the three sheets apart: where the amounts come from (a blank has none), how the
// cells that take no amount are crossed out, and whether the note on corrections prints.
struct SheetTraits
{
    QString source;
    QString cross; // the mark of the cells that take no amount
    bool note = false;
};

// Blank has no source, so movementGroups gives it empty amount cells, and its cross mark comes
// from the fallback return below.
SheetTraits traitsOf(SheetKind kind)
{
    switch (kind) {
    case SheetKind::Register:
        return {FormSource::zActive, QStringLiteral("х"), true};
    case SheetKind::Shift:
        return {FormSource::zSum, QStringLiteral("х"), false};
    case SheetKind::Blank:
        break;
    }
    return {{}, QStringLiteral("x"), false};
}

// One row of the table's right part: the account cell of column 3, then the receipt and payment
// cells, each holding fixed text or a data field.
struct Entry
{
    QString account;
    ItemContent receipt;
    ItemContent payment;
};

// A line of the table, or lines sharing the text of column 2.
struct Group
{
    QString text;
    QList<Entry> entries;
    // textSpansAccount stretches the group's text over column 3, leaving no account cell.
    // entryHeight is the height of each entry, so a group is entries.size() × entryHeight tall.
    bool textSpansAccount = false;
    qreal entryHeight = lineHeight;
};

void addSheetHeader(ReportBand &band, qreal width)
{
    // The form name sits in the top 4, the caption heading at 5, and the subtitle at 12, all
    // within the 20-high band.
    band.height = headerBandHeight;
    band.items << ReportItem::text({0, 0, width, 4}, QStringLiteral("Форма КО-4 "))
                      .withFont(headingFont())
                      .withAlignment(Qt::AlignRight | Qt::AlignVCenter)
               << ReportItem::caption({0, 5, width, 7}, headingCaption)
                      .withFont({.pointSize = 12, .bold = true})
                      .withAlignment(Qt::AlignCenter)
               << ReportItem::text({0, 12, width, 5}, QStringLiteral("Вкладной лист кассовой книги"))
                      .withFont(formBodyFont())
                      .withAlignment(Qt::AlignCenter);
}

QList<Group> movementGroups(const SheetTraits &traits)
{
    // On a blank every amount cell becomes empty text, so the same groups serve all three sheets.
    auto amount = [&](const QString &column) -> ItemContent {
        if (traits.source.isEmpty())
            return FixedText{};
        return DataField{traits.source, column, amountPattern};
    };
    const ItemContent none = FixedText{};
    const ItemContent cross = FixedText{traits.cross};
    // Groups in print order. The empty group leaves a blank line under the opening balance. The
    // last group's row is 2 × 7 − 2 = 12 high to fit its longer wording, and its payment cell is
    // crossed out.
    return {
        {QStringLiteral("Остаток на начало дня    "), {{{}, amount("SumKassPred"), cross}}, true},
        {{}, {{{}, none, none}}},
        {QStringLiteral("Соответствующая информация с ПКО"),
         {{QStringLiteral("50.02"), amount("realNalViruchka"), none},
          {QStringLiteral("  внос в ККМ  "), amount("srealvnos"), none},
          {QStringLiteral("  вынос из ККМ    "), none, amount("srealvinos")}}},
        {QStringLiteral("Соответствующая информация с РКО"),
         {{QStringLiteral("57.02"), none, amount("srealinkass")}}},
        {QStringLiteral("Итого за день"), {{{}, amount("realNalPrihod"), amount("realNalRashod")}}},
        {QStringLiteral("Остаток на конец дня"), {{{}, amount("realsumkass"), cross}}},
        {QStringLiteral("в том числе на заработную плату, выплаты социального характера и "
                        "стипендии"),
         {{{}, none, cross}},
         false,
         2 * lineHeight - 2},
    };
}

// Amounts to the right; the cross of a cell that takes none in the middle.
Qt::Alignment amountAlignment(const ItemContent &content)
{
    // Only data fields are amounts; fixed text, whether empty or a cross, is centred.
    return std::holds_alternative<DataField>(content) ? Qt::AlignRight | Qt::AlignVCenter
                                                      : Qt::AlignCenter;
}

// The five numbered columns with the day's lines. Returns the height taken.
qreal addMovementTable(QList<ReportItem> &items, const SheetTraits &traits)
{
    // Column widths 22 + 68 + 36 + 32 + 32 = 190.
    const FormGrid columns({22, 68, 36, 32, 32});
    const QStringList headings{QStringLiteral("Номер документа"),
                               QStringLiteral("От кого получено или кому выдано"),
                               QStringLiteral("Номер корреспондирующего счета, субсчета"),
                               QStringLiteral("Приход руб.коп."),
                               QStringLiteral("Расход руб.коп.")};
    // Each column gets a heading cell 14 high and, under it, its number from 1 to 5, 5 high, so
    // the lines start at y = 19.
    for (int column = 0; column < columns.columnCount(); ++column) {
        items << tableCell(columns.cell(column, 0, tableHeadingHeight), FixedText{headings[column]},
                           Qt::AlignCenter, headingFont())
                     .withWordWrap()
              << tableCell(columns.cell(column, tableHeadingHeight, columnNumberHeight),
                           FixedText{QString::number(column + 1)}, Qt::AlignCenter, headingFont());
    }

    const Qt::Alignment text = Qt::AlignLeft | Qt::AlignVCenter;
    qreal y = tableHeadingHeight + columnNumberHeight;
    for (const Group &group : movementGroups(traits)) {
        // A group's text cell spans all its entries. The ПКО group's three entries of 7 give a
        // single text cell 21 high beside three rows.
        const qreal height = group.entryHeight * group.entries.size();
        // textLast is the last column the text covers; 2 takes in the account column.
        const int textLast = group.textSpansAccount ? 2 : 1;
        items << tableCell(columns.cell(1, y, height, textLast), FixedText{group.text}, text)
                     .withWordWrap();
        for (const Entry &entry : group.entries) {
            // Column 1 gets an empty cell on every row.
            items << tableCell(columns.cell(0, y, group.entryHeight), FixedText{});
            if (!group.textSpansAccount) {
                items << tableCell(columns.cell(2, y, group.entryHeight), FixedText{entry.account});
            }
            items << tableCell(columns.cell(3, y, group.entryHeight), entry.receipt,
                               amountAlignment(entry.receipt))
                  << tableCell(columns.cell(4, y, group.entryHeight), entry.payment,
                               amountAlignment(entry.payment));
            y += group.entryHeight;
        }
    }
    // The table starts at 0, so the bottom of the last row is also its height. With these groups
    // that is 19 + 7 + 7 + 21 + 7 + 7 + 7 + 12 = 87.
    return y;
}

// "Записи в кассовой книге проверил ..." with the counts of the checked orders in words.
qreal addCheckedOrders(QList<ReportItem> &items, qreal top)
{
    const ReportFont font = formBodyFont();
    const Qt::Alignment bottomLeft = Qt::AlignLeft | Qt::AlignBottom;
    const QString hint = QStringLiteral("(прописью)");
    items << ReportItem::text({0, top, countLeft, fieldHeight},
                              QStringLiteral("Записи в кассовой книге проверил и документы в "
                                             "количестве"))
                 .withFont(font)
                 .withAlignment(bottomLeft);
    addHintedField(items, {countLeft, top, countWidth, fieldHeight}, Caption{receiptsCountCaption},
                   hint, Qt::AlignLeft);
    items << ReportItem::text({countLeft + countWidth, top, 34, fieldHeight},
                              QStringLiteral("приходных"))
                 .withFont(font)
                 .withAlignment(bottomLeft);

    // The second line sits 9 below the first. «и» is right-aligned in the 6 just left of the
    // field.
    const qreal second = top + 9;
    items << ReportItem::text({countLeft - 6, second, 6, fieldHeight}, QStringLiteral("и"))
                 .withFont(font)
                 .withAlignment(Qt::AlignRight | Qt::AlignBottom);
    addHintedField(items, {countLeft, second, countWidth, fieldHeight},
                   Caption{paymentsCountCaption}, hint, Qt::AlignLeft);
    constexpr qreal paymentsWidth = 16.5;
    items << ReportItem::text({countLeft + countWidth, second, paymentsWidth, fieldHeight},
                              QStringLiteral("расходных"))
                 .withFont(font)
                 .withAlignment(bottomLeft)
          << ReportItem::text({countLeft + countWidth + paymentsWidth, second, 16, fieldHeight},
                              QStringLiteral("получил."))
                 .withFont(font)
                 .withAlignment(bottomLeft);
    // Height of the block: 9 + 5 + 3 = 17, including 3 below the second field.
    return second + fieldHeight + 3 - top;
}

// The small line at the bottom edge of the page: the station and, on a register's sheet, the
// register's numbers.
void addBottomLine(ReportLayout &layout, SheetKind kind)
{
    // Placed among the page items at the bottom edge of the printable area, 4 high.
    const qreal top = layout.page().printableArea().height() - bottomLineHeight;
    qreal x = 0;
    // Cells are laid from left to right, and each call moves x on by the width it used.
    auto add = [&](qreal width, const ItemContent &content) {
        ItemStyle style;
        style.font = formSmallFont();
        layout.pageItems() << ReportItem{{x, top, width, bottomLineHeight}, content, style};
        x += width;
    };
    add(80, DataField{FormSource::requisites, QStringLiteral("FilialAZS"), {}});
    // Only the register and blank sheets carry the register's numbers. On the blank they are
    // captions that mKO4Click fills from context.lastZ.
    if (kind == SheetKind::Shift)
        return;
    auto number = [kind](const QString &column, const QString &blankCaption) -> ItemContent {
        if (kind == SheetKind::Blank)
            return Caption{blankCaption};
        return DataField{FormSource::zActive, column, {}};
    };
    add(8, FixedText{QStringLiteral("KKM")});
    add(25, number(QStringLiteral("nproizv"), blankManufacturerCaption));
    add(10, FixedText{QStringLiteral("Рег.№")});
    add(25, number(QStringLiteral("nreg"), blankRegistrationCaption));
}

ReportLayout cashBookSheet(SheetKind kind)
{
    const SheetTraits traits = traitsOf(kind);
    ReportLayout layout;
    const qreal width = layout.page().printableArea().width();
    addSheetHeader(layout.band(BandKind::PageHeader), width);

    ReportBand &body = layout.band(BandKind::Title);
    // Blocks are stacked with fixed gaps: 6 after the table, 6 after the cashier's line and 3
    // after the checked orders. With the table's 87, the cashier's line starts at 93.
    qreal y = addMovementTable(body.items, traits) + 6;
    y += addSignatureLine(body.items, {QStringLiteral("Кассир"), Caption{cashierCaption}, std::nullopt}, {0, y}) + 6;
    y += addCheckedOrders(body.items, y) + 3;
    y += addSignatureLine(body.items, {QStringLiteral("Бухгалтер"), Caption{accountantCaption}, std::nullopt},
                          {0, y});
    // Only the register sheet prints the note. It goes 5 below the accountant's line, and y grows
    // by the note's 3.
    if (traits.note) {
        y += 5;
        body.items << ReportItem::text({0, y, width, 3},
                                       QStringLiteral("Примечание: корректирующая инкассация "
                                                      "отражается в строке \"вынос\""))
                          .withFont(formSmallFont());
        y += 3;
    }
    // The body's height is the running y, so it is set after the last block.
    body.height = y;
    addBottomLine(layout, kind);
    letTextsShrink(layout);
    return layout;
}

void writeSignatories(ReportLayout &layout, DocumentContext &context)
{
    // The cashier comes from context.shift, which bookSheet reads with readShiftTexts before it
    // builds a sheet.
    layout.setCaption(cashierCaption, fioInitials(chosenOperator(context.shift.operator1), false));
    layout.setCaption(accountantCaption,
                      fioInitials(stationRequisite(context.dm, QStringLiteral("BUHGALTER")), false));
}

// "один" with the rest of its line dashed out.
QString countInWords()
{
    const QString one = QStringLiteral("один");
    // Pads «один» with dashes to the count field's inner width, which is 60 less the text padding
    // on both sides. When the padding yields nothing, the bare word prints.
    return padWithDashes(one, countWidth - 2 * reportTextPadding, formBodyFont().toQFont())
        .value_or(one);
}

ReportLayout preparedSheet(ReportLayout layout, DocumentContext &context, const Query &figures)
{
    bindFormSources(layout, context.dm);
    // The heading takes the ZDay field of the figures query; an empty query leaves just «КАССА ЗА
    // ».
    layout.setCaption(headingCaption,
                      headingText + (figures.isEmpty()
                                         ? QString()
                                         : figures.field(QStringLiteral("ZDay")).asString()));
    writeSignatories(layout, context);
    return layout;
}

void recomputeBalances(DocumentContext &context)
{
    // The recompute hook is optional; when it is unset, the balances print as already stored.
    if (context.recomputeBalances)
        context.recomputeBalances();
}

// The current register's sheet, from its Z-report as stored.
ReportLayout registerSheet(DocumentContext &context)
{
    // openZActive has to run before preparedSheet reads ZDay from adoqZActive.
    openZActive(context);
    ReportLayout layout = preparedSheet(qrKO4(), context, context.dm.adoqZActive);
    // Both checked-order counts print as «один» dashed out.
    layout.setCaption(receiptsCountCaption, countInWords());
    layout.setCaption(paymentsCountCaption, countInWords());
    return layout;
}

// The current shift's sheet, from its Z-reports as stored.
ReportLayout shiftSheet(DocumentContext &context)
{
    Query &zSum = context.dm.adoqZsum;
    // The query is closed, given this shift's idDovra and reopened, so the sheet reads the sums of
    // the shift in context.
    zSum.close();
    zSum.setParam(QStringLiteral("iddovra"), context.idDovra);
    zSum.open();
    return preparedSheet(qrKO4Com(), context, zSum);
}

// "Лист N" at the top right of the sheet, as the bound book numbers it.
void addSheetNumber(ReportLayout &layout)
{
    const qreal width = layout.page().printableArea().width();
    // Placed at y 12 in the right 40 of the width, level with the subtitle line of the header.
    constexpr qreal numberWidth = 40;
    layout.band(BandKind::PageHeader).items
        << ReportItem::caption({width - numberWidth, 12, numberWidth, 5}, sheetNumberCaption)
               .withFont(formBodyFont())
               .withAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void writeHeadAndChiefAccountant(ReportLayout &layout, TfDM &dm)
{
    layout.setCaption(headPositionCaption, stationRequisite(dm, QStringLiteral("RUKDOLJN")));
    layout.setCaption(headCaption, fioInitials(stationRequisite(dm, QStringLiteral("RUKFIO")), true));
    layout.setCaption(chiefAccountantCaption,
                      fioInitials(stationRequisite(dm, QStringLiteral("GLBUHFIO")), true));
}

// A count of sheets in words, as the closing page writes it: «триста шестьдесят пять».
QString countWords(int count)
{
    // The words before the currency in rubToWords' text are kept, and only their first letter is
    // lower-cased.
    const QString words = wordsBeforeRub(rubToWords(count)).trimmed();
    return words.left(1).toLower() + words.mid(1);
}

} // namespace

ReportLayout qrKO4()
{
    return cashBookSheet(SheetKind::Register);
}

ReportLayout qrKO4Com()
{
    return cashBookSheet(SheetKind::Shift);
}

ReportLayout qrKO4BL()
{
    return cashBookSheet(SheetKind::Blank);
}

ReportLayout qrKO4TL1()
{
    ReportLayout layout(QPageLayout::Landscape);
    const qreal width = layout.page().printableArea().width();
    ReportBand &title = layout.band(BandKind::Title);
    const UnifiedFormHeader header{
        QStringLiteral("КО-4"),
        FormSeries::KO,
        QStringLiteral("0310004"),
        {{QStringLiteral("по ОКПО"), DataField{FormSource::station, QStringLiteral("OKPO"), {}}},
         {QString(), FixedText{}}},
        {{{}, DataField{FormSource::station, QStringLiteral("nazvRBE"), {}}, QStringLiteral("(организация)")},
         {{},
          DataField{FormSource::requisites, QStringLiteral("FilialAZS"), {}},
          QStringLiteral("(структурное подразделение)")}}};
    qreal y = addUnifiedFormHeader(title.items, header, width) + 40;

    title.items << ReportItem::text({0, y, width, 14}, QStringLiteral("КАССОВАЯ КНИГА"))
                       .withFont({.pointSize = 26, .bold = true})
                       .withAlignment(Qt::AlignCenter);
    y += 22;
    // "на ________ ____ г.", centred under the title.
    constexpr qreal periodWidth = 60, yearWidth = 16, onWidth = 8, yearTextWidth = 8;
    // Centres the period line. Its parts are 8 + 60 + 2 + 16 + 8 = 94 wide, so x = (width − 94) /
    // 2.
    qreal x = (width - (onWidth + periodWidth + 2 + yearWidth + yearTextWidth)) / 2;
    const ReportFont font{.pointSize = 12};
    title.items << ReportItem::text({x, y, onWidth, 7}, QStringLiteral("на"))
                       .withFont(font)
                       .withAlignment(Qt::AlignRight | Qt::AlignBottom);
    x += onWidth;
    // The period itself is an empty underlined cell; only the year is a caption, which
    // bookTitlePage fills.
    title.items << ReportItem::cell({x, y, periodWidth, 7}, FrameSide::Bottom);
    x += periodWidth + 2;
    title.items << ReportItem::caption({x, y, yearWidth, 7}, yearCaption)
                       .withFont(font)
                       .withAlignment(Qt::AlignHCenter | Qt::AlignBottom)
                       .withFrame(FrameSide::Bottom);
    x += yearWidth;
    title.items << ReportItem::text({x, y, yearTextWidth, 7}, QStringLiteral("г."))
                       .withFont(font)
                       .withAlignment(Qt::AlignLeft | Qt::AlignBottom);
    title.height = y + 7;
    letTextsShrink(layout);
    return layout;
}

ReportLayout qrKO4TL2()
{
    ReportLayout layout(QPageLayout::Landscape);
    ReportBand &title = layout.band(BandKind::Title);
    const ReportFont font = formBodyFont();
    const Qt::Alignment bottomLeft = Qt::AlignLeft | Qt::AlignBottom;
    // A small-type reminder at the top, separate from the form's own lines.
    title.items << ReportItem::text({0, 0, 80, 4}, QStringLiteral("Печатать на последней странице:"))
                       .withFont(formSmallFont());
    qreal y = 40;
    title.items << ReportItem::text({0, y, 80, fieldHeight}, QStringLiteral("В этой книге пронумеровано"))
                       .withFont(font)
                       .withAlignment(bottomLeft);
    y += fieldHeight + 1;
    // The sheet-count caption shrinks towards 6 points so that a long count in words fits its
    // 40-wide underlined cell.
    title.items << ReportItem::text({0, y, 26, fieldHeight}, QStringLiteral("и прошнуровано"))
                       .withFont(font)
                       .withAlignment(bottomLeft)
                << ReportItem::caption({26, y, 40, fieldHeight}, sheetCountCaption)
                       .withFont(font)
                       .withAlignment(Qt::AlignHCenter | Qt::AlignBottom)
                       .withFrame(FrameSide::Bottom)
                       .withShrinkToFit(minimumCountPointSize)
                << ReportItem::text({67, y, 20, fieldHeight}, QStringLiteral("листов"))
                       .withFont(font)
                       .withAlignment(bottomLeft);
    y += fieldHeight + 10;
    title.items << ReportItem::text({0, y, 40, fieldHeight}, QStringLiteral("М.П.(штампа)"))
                       .withFont(font)
                       .withAlignment(bottomLeft);
    y += fieldHeight + 10;
    y += addSignatureLine(title.items,
                          {QStringLiteral("Руководитель организации"), Caption{headCaption},
                           Caption{headPositionCaption}},
                          {0, y})
         + 8;
    const SignatureLine chiefAccountant{QStringLiteral("Главный бухгалтер"),
                                        Caption{chiefAccountantCaption}, std::nullopt,
                                        roleWidthUnderPosition};
    y += addSignatureLine(title.items, chiefAccountant, {0, y}) + 8;
    // All three parts of the date line are empty text.
    addDateLine(title.items, {FixedText{}, FixedText{}, FixedText{}}, {0, y});
    title.height = y + fieldHeight;
    letTextsShrink(layout);
    return layout;
}

ReportLayout printKO4(DocumentContext &context)
{
    // Requisites are opened and balances recomputed before the sheet binds its sources and reads
    // the figures.
    openRequisites(context.dm);
    recomputeBalances(context);
    return registerSheet(context);
}

ReportLayout printKM4Com(DocumentContext &context)
{
    openRequisites(context.dm);
    recomputeBalances(context);
    return shiftSheet(context);
}

ReportLayout bookSheet(DocumentContext &context, const BookSheet &sheet)
{
    // The context is pointed at the sheet's shift and Z-report so that the shared sheet builders
    // read this sheet's data. An idZ of 0 selects the shift sheet.
    context.idDovra = sheet.idDovra;
    context.idZ = sheet.idZ;
    context.shift = readShiftTexts(context.dm, sheet.idDovra);
    ReportLayout layout = sheet.idZ != 0 ? registerSheet(context) : shiftSheet(context);
    addSheetNumber(layout);
    layout.setCaption(sheetNumberCaption, QStringLiteral("Лист %1").arg(sheet.number));
    return layout;
}

const Query &bookSheetFigures(DocumentContext &context, const BookSheet &sheet)
{
    // Makes the same choice as bookSheet, so after bookSheet has run it returns the query that
    // sheet was filled from.
    return sheet.idZ != 0 ? context.dm.adoqZActive : context.dm.adoqZsum;
}

ReportLayout bookTitlePage(DocumentContext &context, int year)
{
    ReportLayout layout = qrKO4TL1();
    bindFormSources(layout, context.dm);
    layout.setCaption(yearCaption, QString::number(year));
    return layout;
}

ReportLayout bookClosingPage(DocumentContext &context, int sheetCount)
{
    ReportLayout layout = qrKO4TL2();
    writeHeadAndChiefAccountant(layout, context.dm);
    // 365 gives «365 (триста шестьдесят пять)».
    layout.setCaption(sheetCountCaption, QStringLiteral("%1 (%2)").arg(
                                             QString::number(sheetCount), countWords(sheetCount)));
    return layout;
}

ReportLayout mKO4Click(DocumentContext &context)
{
    // The blank uses the requisites as already opened and takes the register's numbers from
    // context.lastZ instead of a query.
    useOpenedRequisites(context.dm);
    ReportLayout layout = qrKO4BL();
    bindFormSources(layout, context.dm);
    // The heading stays «КАССА ЗА » with no day after it.
    layout.setCaption(headingCaption, headingText);
    layout.setCaption(accountantCaption,
                      fioInitials(stationRequisite(context.dm, QStringLiteral("BUHGALTER")), false));
    layout.setCaption(blankManufacturerCaption, context.lastZ.manufacturerNumber);
    layout.setCaption(blankRegistrationCaption, context.lastZ.registrationNumber);
    return layout;
}

ReportLayout mKO4TL1Click(DocumentContext &context)
{
    useOpenedRequisites(context.dm);
    ReportLayout layout = qrKO4TL1();
    bindFormSources(layout, context.dm);
    return layout;
}

ReportLayout mKO4TL2Click(DocumentContext &context)
{
    useOpenedRequisites(context.dm);
    ReportLayout layout = qrKO4TL2();
    writeHeadAndChiefAccountant(layout, context.dm);
    return layout;
}

const QList<DocumentCommand> &cashBookDocuments()
{
    // Built on the first call and returned by reference, so the entries last for the whole run.
    // Only the register and shift sheets pass the extra fields ending in «КО-4».
    static const QList<DocumentCommand> commands{
        {QStringLiteral("ko4"), QStringLiteral("КО4 КАС.КНИГА"), printKO4, {}, QStringLiteral("КО-4")},
        {QStringLiteral("ko4-shift"), QStringLiteral("КО4 КАС.КН.ОБЩ"), printKM4Com, {}, QStringLiteral("КО-4")},
        {QStringLiteral("ko4-blank"), QStringLiteral("KO4 (бланк)"), mKO4Click},
        {QStringLiteral("ko4-title1"), QStringLiteral("КО4 (тит.лист 1)"), mKO4TL1Click},
        {QStringLiteral("ko4-title2"), QStringLiteral("КО4 (тит.лист 2)"), mKO4TL2Click},
    };
    return commands;
}
