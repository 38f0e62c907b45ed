/*
 * Lays out the cash receipt order КО-1, with its receipt to be cut off at the right, and the cash
 * issue order КО-2, each as a filled form or a blank. It also fills their captions. ko1Layout and
 * ko2Layout build one title band in millimetres from the add* helpers, and the qr* functions only
 * choose the FormKind. printKO1 and printKO2 first reopen the station requisites and the context's
 * Z-report, then bind the layout and set its captions from the Z-report, the shift texts and the
 * requisites. The blank handlers reuse the requisites already open and read no Z-report.
 * cashOrderDocuments registers all four under their command names.
 */
#include "cashorders.h"

#include "db/datamodule.h"
#include "documents/formsources.h"
#include "documents/formparts.h"
#include "documents/rubproc.h"
#include "platform/report/reportpainter.h"

namespace {

// A line of dashes width millimetres long, so that nothing can be written there by hand.
QString dashLine(qreal width)
{
    // The dashes are measured in the form's body font, so they fill the given width as printed.
    // When padWithDashes yields no value, the line is left empty.
    return padWithDashes({}, width, formBodyFont().toQFont()).value_or(QString());
}

const ReportFont titleFont{.pointSize = 10, .bold = true};
// Masks handed to zValue: one for the whole-ruble part and one for the two-digit kopeck part of an
// amount.
const QString wholeRubles = QStringLiteral("########0");
const QString kopecks = QStringLiteral("00");
const Qt::Alignment centred = Qt::AlignCenter | Qt::AlignBottom;
const Qt::Alignment onRight = Qt::AlignRight | Qt::AlignBottom;

// Captions of both orders.
const QString accountant = QStringLiteral("accountant");
const QString cashier = QStringLiteral("cashier");

// Captions of KO-1.
const QString unitCode = QStringLiteral("unitCode");
const QString receivedFrom = QStringLiteral("receivedFrom");
const QString receiptFrom = QStringLiteral("receiptFrom");
const QString reportReference = QStringLiteral("reportReference");
const QString receiptDate = QStringLiteral("receiptDate");

// Captions of KO-2.
const QString amountFigures = QStringLiteral("amountFigures");
const QString issuedTo = QStringLiteral("issuedTo");
const QString bagReference = QStringLiteral("bagReference");
const QString manager = QStringLiteral("manager");
const QString receivedDashes = QStringLiteral("receivedDashes");
const QString receivedKopecks = QStringLiteral("receivedKopecks");
const QString compiledOn = QStringLiteral("compiledOn");
const QString issueDate = QStringLiteral("issueDate");

// The full printable width of КО-2 and of the КО-1 sheet. КО-1's order and receipt together end
// exactly here.
constexpr qreal pageWidth = 190;
// KO-1: the order at the left, the cut line, the receipt at the right.
constexpr qreal orderWidth = 122;
// The cut line sits in the middle of the 8 mm gap between the order's right edge (122) and the
// receipt's left edge (130).
constexpr qreal cutLineX = 126;
constexpr qreal receiptLeft = 130;
// receiptLeft + receiptWidth = 130 + 60 = 190, so the receipt ends at pageWidth.
constexpr qreal receiptWidth = 60;
// KO-2's line of what the collectors received, dashed up to "руб.".
constexpr qreal receivedDashesWidth = 162;
// Used both by issueWords and by printKO2, which sets this caption again itself through
// issueKopecks.
const QString issueKopeckCaption = QStringLiteral("issueKopecks");

// "Номер документа" and "Дата составления" over their values, at the right of the title.
void addDocumentNumberTable(QList<ReportItem> &items, qreal left, qreal columnWidth,
                            const ItemContent &date, const QString &title, qreal titleLeft)
{
    // Two equal columns start at left: headings at 34 mm, 7 mm high, with values under them at 41
    // mm. The number cell is left blank, and the title fills from titleLeft up to 2 mm before the
    // table. For КО-1 (left 72, width 25) the table spans 72–122 and the title spans 0–70. For
    // КО-2 (left 130, width 30) the table spans 130–190 and the title spans 20–128.
    const FormGrid grid({columnWidth, columnWidth}, left);
    items << headingCell(grid.cell(0, 34, 7), QStringLiteral("Номер документа"))
          << headingCell(grid.cell(1, 34, 7), QStringLiteral("Дата составления"))
          << tableCell(grid.cell(0, 41, 5), FixedText{}) << tableCell(grid.cell(1, 41, 5), date)
          << formText({titleLeft, 41, left - 2 - titleLeft, 5}, title, Qt::AlignCenter, titleFont);
}

// The accounting table of the orders: one row of headings over the rest, the debit or the
// credit split into four sub-columns, and the row of accounts.
struct AccountingTable
{
    // Eight column widths in millimetres. Both orders use widths that add up to their own width:
    // 122 for КО-1 and 190 for КО-2.
    QList<qreal> widths;
    int splitColumn; // the first of the four columns under the split heading
    QString splitHeading;
    QString singleHeading; // the other of debit and credit, standing alone
    QString analyticsHeading;
    // One entry per column of the account row. Column 5 holds the amount and is right-aligned.
    QList<ItemContent> row;
};

// The headings run from 49 mm, with a 4 mm upper row and a 10 mm lower row, so the account row
// starts at 63 mm.
void addAccountingTable(QList<ReportItem> &items, const AccountingTable &table)
{
    constexpr qreal top = 49;
    constexpr qreal upper = 4;
    constexpr qreal lower = 10;
    const FormGrid grid(table.widths);
    const int split = table.splitColumn;
    // The standalone heading takes whichever of columns 0 and 4 the split heading does not cover.
    // With split 1 (КО-1), "Кредит" spans columns 1–4 and "Дебет" stands in column 0. With split 0
    // (КО-2), "Дебет" spans columns 0–3 and "Кредит" stands in column 4.
    const int single = split == 0 ? 4 : 0;
    // The first sub-column under the split heading has an empty heading. Columns 5–7 always carry
    // the amount, the purpose code and an empty heading.
    items << headingCell(grid.cell(split, top, upper, 4), table.splitHeading)
          << headingCell(grid.cell(single, top, upper + lower), table.singleHeading)
          << headingCell(grid.cell(split, top + upper, lower), {})
          << headingCell(grid.cell(split + 1, top + upper, lower),
                         QStringLiteral("код структурного подразделения"))
          << headingCell(grid.cell(split + 2, top + upper, lower),
                         QStringLiteral("корреспондирующий счет, субсчет"))
          << headingCell(grid.cell(split + 3, top + upper, lower), table.analyticsHeading)
          << headingCell(grid.cell(5, top, upper + lower), QStringLiteral("Сумма, руб. коп."))
          << headingCell(grid.cell(6, top, upper + lower),
                         QStringLiteral("Код целевого назначения"))
          << headingCell(grid.cell(7, top, upper + lower), {});
    // One cell is drawn per entry of row, so a row with fewer entries than widths leaves the
    // remaining columns without a bottom cell.
    for (int column = 0; column < table.row.size(); ++column) {
        items << tableCell(grid.cell(column, top + upper + lower, 5), table.row[column],
                           column == 5 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    }
}

// A label and the value underlined after it up to right.
void addLabelled(QList<ReportItem> &items, qreal left, qreal top, qreal labelWidth, qreal right,
                 const QString &label, const ItemContent &value)
{
    // The label is labelWidth wide and the underline runs from its end to right. For КО-1,
    // "Принято от" takes 0–20 mm and its value takes 20–122 mm.
    items << formText({left, top, labelWidth, 5}, label)
          << underlined({left + labelWidth, top, right - left - labelWidth, 5}, value);
}

// "руб.", the kopecks underlined and "коп.", 28 mm from left.
void addKopecksTail(QList<ReportItem> &items, qreal left, qreal top, const ItemContent &kopeckValue)
{
    // The tail takes 28 mm: 8 mm for "руб.", 10 mm for the underlined kopecks and 10 mm for
    // "коп.".
    items << formText({left, top, 8, 5}, QStringLiteral("руб."), centred)
          << underlined({left + 8, top, 10, 5}, kopeckValue, centred)
          << formText({left + 18, top, 10, 5}, QStringLiteral("коп."), centred);
}

// Rubles and kopecks in underlined cells, each followed by its unit.
void addRublesKopecks(QList<ReportItem> &items, qreal left, qreal top, qreal rublesWidth,
                      const ItemContent &rubles, const ItemContent &kopeckValue)
{
    // The rubles are right-aligned so the figures sit against the "руб." that follows.
    items << underlined({left, top, rublesWidth, 5}, rubles, onRight);
    addKopecksTail(items, left + rublesWidth, top, kopeckValue);
}

// Small print at the foot of the page: labels and the values after them, side by side.
void addFootLine(ReportLayout &layout, const QList<std::pair<qreal, ItemContent>> &cells)
{
    // Cells go into the layout's page items rather than the title band, in a 4 mm strip at the
    // bottom of the printable area. They run left to right from x = 0. For КО-1 the widths 12, 8,
    // 8, 24, 10 and 24 start at 0, 12, 20, 28, 52 and 62 mm.
    const QRectF area = layout.page().printableArea();
    qreal x = 0;
    for (const auto &[width, content] : cells) {
        layout.pageItems() << ReportItem{{x, area.height() - 4, width, 4}, content, {}}
                                  .withFont(formSmallFont())
                                  .withAlignment(Qt::AlignLeft | Qt::AlignBottom);
        x += width;
    }
}

// The first words line starts at 14 mm, after the "Сумма" label that addReceiptOrder puts at 91
// mm. The second line at 99 mm spans the whole order width.
AmountInWordsLine orderWords()
{
    return AmountInWordsLine({14, 91, orderWidth - 14, 5}, QStringLiteral("orderWords"),
                             {{0, 99, orderWidth, 5}, QStringLiteral("orderWordsRest")},
                             QStringLiteral("orderKopecks"));
}

// The receipt is narrow: its words in smaller print fit two lines up to a million.
AmountInWordsLine receiptWords()
{
    return AmountInWordsLine(
        {receiptLeft, 84, receiptWidth, 5}, QStringLiteral("receiptWords"),
        {{receiptLeft, 92, receiptWidth, 5}, QStringLiteral("receiptWordsRest")},
        QStringLiteral("receiptKopecks"), ReportFont{.pointSize = 8});
}

// Built like orderWords across the full page, after КО-2's "Сумма" label at 94 mm. Its kopecks go
// to issueKopeckCaption.
AmountInWordsLine issueWords()
{
    return AmountInWordsLine({14, 94, pageWidth - 14, 5}, QStringLiteral("issueWords"),
                             {{0, 102, pageWidth, 5}, QStringLiteral("issueWordsRest")},
                             issueKopeckCaption);
}

// The VAT of the revenue; the blank has it as two words, the figures left to the hand.
void addVat(QList<ReportItem> &items, FormKind kind, qreal left, qreal top, qreal figuresLeft,
            qreal figuresTop)
{
    // The filled form prints the label in one 27 mm cell, and the blank splits it into 19 mm and 9
    // mm cells. In both kinds the figures are placed separately at figuresLeft and figuresTop.
    if (kind == FormKind::Filled) {
        items << formText({left, top, 27, 5}, QStringLiteral("В том числе НДС"));
    } else {
        items << formText({left, top, 19, 5}, QStringLiteral("В том числе"))
              << formText({left + 19, top, 9, 5}, QStringLiteral("НДС"));
    }
    addRublesKopecks(items, figuresLeft, figuresTop, 20,
                     zValue(kind, QStringLiteral("NalViruchkaNDSRub"), wholeRubles),
                     zValue(kind, QStringLiteral("NalViruchkaNDSKop"), kopecks));
}

// Lays out the left part of КО-1, 122 mm wide: header, title table, account table, text lines,
// amount in words, VAT, appendix and two signatures.
void addReceiptOrder(QList<ReportItem> &items, FormKind kind)
{
    addUnifiedFormHeader(
        items,
        {QStringLiteral("КО-1"),
         FormSeries::KO,
         QStringLiteral("0310001"),
         {{QStringLiteral("по ОКПО"), requisite(QStringLiteral("OKPO"))}, {{}, FixedText{}}},
         {{{}, requisite(QStringLiteral("nazvRBE")), QStringLiteral("(организация)")},
          {{},
           composedRequisite(QStringLiteral("FilialAZS")),
           QStringLiteral("(структурное подразделение)")}},
         20},
        orderWidth);
    // The table starts at 72 mm and spans 2 × 25 mm, ending at orderWidth. The title takes 0–70 mm
    // and its date comes from the Z-report's ZDay.
    addDocumentNumberTable(items, 72, 25, zValue(kind, QStringLiteral("ZDay")),
                           QStringLiteral("ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР"), 0);
    // Debit 50.2 stands alone in column 0. Under "Кредит" are an empty cell, the unit code, 90.1
    // and a dash, and column 5 holds the cash revenue.
    addAccountingTable(
        items, {{14, 8, 20, 21, 18, 21, 12, 8}, // the sum up to 999999999,99
                1,
                QStringLiteral("Кредит"),
                QStringLiteral("Дебет"),
                QStringLiteral("код аналитического учета"),
                {FixedText{QStringLiteral("50.2")}, FixedText{}, Caption{unitCode},
                 FixedText{QStringLiteral("90.1")}, FixedText{QStringLiteral("-")},
                 zValue(kind, QStringLiteral("realNalViruchka"), QStringLiteral("########0.00")),
                 FixedText{}, FixedText{}}});

    addLabelled(items, 0, 71, 20, orderWidth, QStringLiteral("Принято от"), Caption{receivedFrom});
    addLabelled(items, 0, 78, 20, orderWidth, QStringLiteral("Основание:"),
                FixedText{QStringLiteral("Торговая выручка за смену")});
    // A second underlined line under the basis, left empty for handwriting.
    items << underlined({0, 84, orderWidth, 5}, FixedText{});
    items << formText({0, 91, 14, 5}, QStringLiteral("Сумма"));
    orderWords().addTo(items);
    // The VAT label and its figures share the line at 106 mm, with the figures from 30 mm on.
    addVat(items, kind, 0, 106, 30, 106);
    addLabelled(items, 0, 113, 20, orderWidth, QStringLiteral("Приложение"),
                FixedText{QStringLiteral("Справка-отчет кассира-операциониста")});
    // The reference to the cashier's report goes on the line under "Приложение", indented past the
    // 20 mm label.
    items << underlined({20, 119, orderWidth - 20, 5}, Caption{reportReference});

    // The two signature lines are 11 mm apart. Each one's name is a caption that the print
    // functions fill.
    for (const auto &[top, role, name] :
         {std::tuple{128.0, QStringLiteral("Главный бухгалтер"), accountant},
          std::tuple{139.0, QStringLiteral("Получил кассир"), cashier}}) {
        addSignatureLine(items, {role, Caption{name}, std::nullopt, 34}, {0, top});
    }
}

// Lays out the receipt in the 60 mm column right of the cut line. It repeats the order's data in
// shorter form: payer initials, figures, words, VAT, date and two signatures.
void addReceipt(QList<ReportItem> &items, FormKind kind)
{
    const qreal left = receiptLeft;
    const qreal right = receiptLeft + receiptWidth;
    addHintedField(items, {left, 15, receiptWidth, 5}, requisite(QStringLiteral("nazvRBE")),
                   QStringLiteral("(организация)"));
    items << formText({left, 25, receiptWidth, 6}, QStringLiteral("КВИТАНЦИЯ"), Qt::AlignCenter,
                      titleFont)
          << formText({left, 32, 48, 5}, QStringLiteral("к приходно-кассовому ордеру №"))
          << underlined({left + 48, 32, 12, 5}, FixedText{});
    addLabelled(items, left, 39, 18, right, QStringLiteral("Принято от"), Caption{receiptFrom});
    items << underlined({left, 45, receiptWidth, 5}, FixedText{});
    addLabelled(items, left, 52, 18, right, QStringLiteral("Основание:"),
                FixedText{QStringLiteral("Торговая выручка за смену")});
    items << underlined({left, 57, receiptWidth, 5},
                        FixedText{QStringLiteral("Согласно Справке-отчету")})
          << underlined({left, 62, receiptWidth, 5},
                        FixedText{QStringLiteral("кассира-операциониста")})
          << underlined({left, 67, receiptWidth, 5}, Caption{reportReference});

    items << formText({left, 75, 12, 5}, QStringLiteral("Сумма"));
    addRublesKopecks(items, left + 12, 75, 20,
                     zValue(kind, QStringLiteral("NalViruchkaRub"), wholeRubles),
                     zValue(kind, QStringLiteral("NalViruchkaCop"), kopecks));
    items << formText({left + 12, 80, 20, 3}, QStringLiteral("(цифрами)"),
                      Qt::AlignHCenter | Qt::AlignTop, formSmallFont());
    receiptWords().addTo(items);
    // The receipt is too narrow for the label and the figures on one line. The VAT figures go one
    // line lower (104 mm), indented 12 mm under the label at 99 mm.
    addVat(items, kind, left, 99, left + 12, 104);
    addDateLine(items, dateCaptions(receiptDate), {left, 112});
    items << formText({left, 119, receiptWidth, 4}, QStringLiteral("М.П. (штампа)"),
                      Qt::AlignLeft | Qt::AlignVCenter, formSmallFont());

    for (const auto &[top, role, name] :
         {std::tuple{125.0, QStringLiteral("Главный бухгалтер"), accountant},
          std::tuple{140.0, QStringLiteral("Кассир"), cashier}}) {
        items << formText({left, top, receiptWidth, 5}, role);
        // Each role gets its own line, and the signature line sits 5 mm below it.
        addSignatureLine(items, {{}, Caption{name}, std::nullopt, 0, 22, 36}, {left, top + 5});
    }
}

// A dashed line between the order and its receipt, with scissors at its top.
void addCutLine(QList<ReportItem> &items, qreal bottom)
{
    // The scissors are centred on the cut line in a 4 mm square at the top of the band.
    items << formText({cutLineX - 2, 0, 4, 4}, QStringLiteral("✂"), Qt::AlignCenter,
                      ReportFont{.family = QStringLiteral("DejaVu Sans"), .pointSize = 8});
    // Dashes 2 mm long start every 3.5 mm from 5 mm down, as long as a whole dash still fits above
    // bottom. With bottom 154 the last dash starts at 152 mm. Each dash is a 1 mm cell with only
    // its left frame drawn.
    for (qreal y = 5; y + 2 <= bottom; y += 3.5)
        items << ReportItem::cell({cutLineX, y, 1, 2}, FrameSide::Left);
}

ReportLayout ko1Layout(FormKind kind)
{
    ReportLayout layout;
    ReportBand &title = layout.band(BandKind::Title);
    // Both the order and the receipt fit in this 154 mm band. addCutLine takes the same height as
    // the dashes' limit.
    title.height = 154;
    addReceiptOrder(title.items, kind);
    addReceipt(title.items, kind);
    addCutLine(title.items, title.height);
    // Only the filled form gets the foot line with the register number, its serial number and its
    // registration number. The blank has no foot line.
    if (kind == FormKind::Filled) {
        addFootLine(layout, {{12, FixedText{QStringLiteral("Касса №")}},
                             {8, zValue(kind, QStringLiteral("nKass"))},
                             {8, FixedText{QStringLiteral("KKM")}},
                             {24, zValue(kind, QStringLiteral("nproizv"))},
                             {10, FixedText{QStringLiteral("№ Рег.")}},
                             {24, zValue(kind, QStringLiteral("nreg"))}});
    }
    letTextsShrink(layout);
    return layout;
}

// Lays out КО-2 as a single 190 mm column: header, title table, account table, payee, basis,
// amount in words, appendix, signatures, the receipt lines, the identity document and the
// cashier's signature.
ReportLayout ko2Layout(FormKind kind)
{
    ReportLayout layout;
    ReportBand &title = layout.band(BandKind::Title);
    QList<ReportItem> &items = title.items;
    addUnifiedFormHeader(
        items,
        {QStringLiteral("К0-2"),
         FormSeries::KO,
         QStringLiteral("0310002"),
         {{QStringLiteral("по ОКПО"), requisite(QStringLiteral("OKPO"))}, {{}, FixedText{}}},
         {{{}, requisite(QStringLiteral("nazvRBE")), QStringLiteral("(организация)")},
          {{},
           composedRequisite(QStringLiteral("FilialAZS")),
           QStringLiteral("(структурное подразделение)")}}},
        pageWidth);
    addDocumentNumberTable(items, 130, 30, Caption{compiledOn},
                           QStringLiteral("РАСХОДНЫЙ КАССОВЫЙ ОРДЕР"), 20);
    // Under "Дебет" are an empty cell, the station code, 57.02 and a dash. "Кредит" 50.2 stands
    // alone in column 4, and column 5 takes the amount caption.
    addAccountingTable(items, {{12, 34, 34, 30, 20, 28, 20, 12},
                               0,
                               QStringLiteral("Дебет"),
                               QStringLiteral("Кредит"),
                               QStringLiteral("Код аналитического учета"),
                               {FixedText{}, composedRequisite(QStringLiteral("AZSN")),
                                FixedText{QStringLiteral("57.02")}, FixedText{QStringLiteral("-")},
                                FixedText{QStringLiteral("50.2")}, Caption{amountFigures},
                                FixedText{}, FixedText{}}});

    // The line is split three ways: the bank to 118 mm, "ч/з" at 118–125 mm and the recipient's
    // name at 125–190 mm.
    addLabelled(items, 0, 71, 14, 118, QStringLiteral("Выдать"), requisite(QStringLiteral("BANK")));
    items << formText({118, 71, 7, 5}, QStringLiteral("ч/з"), centred);
    addHintedField(items, {125, 71, 65, 5}, Caption{issuedTo},
                   QStringLiteral("(фамилия, имя, отчество)"), Qt::AlignLeft);
    addLabelled(items, 0, 81, 20, pageWidth, QStringLiteral("Основание"),
                FixedText{QStringLiteral("Сдана торговая выручка через инкассаторов для "
                                         "зачисления на расчетный счет")});
    // Twice the text padding is subtracted, so the dashes fit inside the cell's text area instead
    // of overrunning it.
    items << underlined({0, 87, pageWidth, 5},
                        FixedText{dashLine(pageWidth - 2 * reportTextPadding)});
    items << formText({0, 94, 14, 5}, QStringLiteral("Сумма"));
    issueWords().addTo(items);

    items << formText({0, 110, 20, 5}, QStringLiteral("Приложение"));
    // Only the blank's label ends with a colon. Both kinds take the bag reference from the same
    // caption.
    addLabelled(items, 20, 110, 32, pageWidth,
                kind == FormKind::Filled ? QStringLiteral("Квитанция к сумке")
                                         : QStringLiteral("Квитанция к сумке:"),
                Caption{bagReference});
    items << underlined({0, 116, pageWidth, 5}, FixedText{});

    addSignatureLine(items,
                     {QStringLiteral("Руководитель организации"), Caption{manager},
                      FixedText{QStringLiteral("Управляющий АЗС")}},
                     {0, 124});
    addSignatureLine(items,
                     {QStringLiteral("Главный бухгалтер"), Caption{accountant}, std::nullopt,
                      roleWidthUnderPosition},
                     {0, 135});

    items << formText({0, 146, 16, 5}, QStringLiteral("Получил"));
    addLabelled(items, 16, 146, 44, pageWidth, QStringLiteral("Смотри квитанцию к сумке:"),
                Caption{bagReference});
    // The dashes stop at 162 mm. The 28 mm kopeck tail that follows ends exactly at pageWidth (162
    // + 28 = 190).
    items << underlined({0, 152, receivedDashesWidth, 5}, Caption{receivedDashes});
    addKopecksTail(items, receivedDashesWidth, 152, Caption{receivedKopecks});

    addDateLine(items, dateCaptions(issueDate), {0, 160});
    addLabelled(items, 100, 160, 16, 156, QStringLiteral("Подпись"), FixedText{});
    items << formText({0, 168, 6, 5}, QStringLiteral("По"))
          << underlined({6, 168, pageWidth - 6, 5}, FixedText{})
          << formText({6, 173, pageWidth - 6, 3},
                      QStringLiteral("(наименование, номер, дата и место выдачи документа,"),
                      Qt::AlignHCenter | Qt::AlignTop, formSmallFont())
          << formText({6, 176, pageWidth - 6, 3},
                      QStringLiteral("удостоверяющего личность получателя)"),
                      Qt::AlignHCenter | Qt::AlignTop, formSmallFont());
    addSignatureLine(items, {QStringLiteral("Выдал кассир"), Caption{cashier}, std::nullopt, roleWidthUnderPosition},
                     {0, 182});
    // The band is set after its items, 9 mm below the last signature line at 182 mm.
    title.height = 191;

    // Unlike КО-1, the foot line is added for both kinds, and registerNumber gets the kind. Its
    // cells take 146 mm in total.
    addFootLine(layout, {{80, composedRequisite(QStringLiteral("FilialAZS"))},
                         {8, FixedText{QStringLiteral("KKM")}},
                         {24, registerNumber(kind, QStringLiteral("nproizv"))},
                         {10, FixedText{QStringLiteral("Рег.№")}},
                         {24, registerNumber(kind, QStringLiteral("nreg"))}});
    letTextsShrink(layout);
    return layout;
}

// Reads a station requisite holding a full name and prints it as initials, for the signature
// lines.
QString initialsOf(TfDM &dm, const QString &requisiteColumn)
{
    return fioInitials(stationRequisite(dm, requisiteColumn), true);
}

// The kopecks as KO-2 takes them from the words: a blank and the two digits.
QString issueKopecks(const QString &words)
{
    // Returns nothing when the words contain no kopeck digits. Otherwise it puts a blank before
    // the digits, as in " 05".
    const QString digits = kopeckDigits(words);
    return digits.isEmpty() ? QString() : u' ' + digits;
}

} // namespace

// The filled and blank variants share one builder per order, and differ only in the FormKind
// passed.
ReportLayout qrKO1()
{
    return ko1Layout(FormKind::Filled);
}

ReportLayout qrK01BL()
{
    return ko1Layout(FormKind::Blank);
}

ReportLayout qrKO2()
{
    return ko2Layout(FormKind::Filled);
}

ReportLayout qrKO2BL()
{
    return ko2Layout(FormKind::Blank);
}

ReportLayout printKO1(DocumentContext &context)
{
    TfDM &dm = context.dm;
    // Both opens come before the layout is bound. bindFormSources and the zText and zAmount reads
    // then see the current station row and this register's Z-report.
    openRequisites(dm);
    openZActive(context);
    ReportLayout layout = qrKO1();
    bindFormSources(layout, dm);

    // The shift day feeds the receipt's date parts and the end of the report reference.
    const QString day = zText(dm, QStringLiteral("ZDay"));
    setDateCaptions(layout, receiptDate, dateToDocParts(day));
    layout.setCaption(unitCode, QStringLiteral("АЗС ") + stationRequisite(dm, QStringLiteral("nAZS")));
    // One amount fills both words lines, so the order and its receipt state the same sum.
    const double revenue = zAmount(dm, QStringLiteral("realNalViruchka"));
    orderWords().fill(layout, revenue);
    receiptWords().fill(layout, revenue);
    // The order names the shift's first operator in full, while the receipt and the cashier's
    // signature use the initials.
    layout.setCaption(receivedFrom, chosenOperator(context.shift.operator1));
    layout.setCaption(receiptFrom, chosenOperatorInitials(context.shift.operator1));
    // Produces "№ <NZ> (<ZTIMEPRED> - <ZTimeEnd>) от <ZDay>", all read from the active Z-report.
    layout.setCaption(reportReference, QStringLiteral("№ %1 (%2 - %3) от %4")
                                           .arg(zText(dm, QStringLiteral("NZ")),
                                                zText(dm, QStringLiteral("ZTIMEPRED")),
                                                zText(dm, QStringLiteral("ZTimeEnd")), day));
    layout.setCaption(accountant, initialsOf(dm, QStringLiteral("BUHGALTER")));
    layout.setCaption(cashier, chosenOperatorInitials(context.shift.operator1));
    return layout;
}

ReportLayout printKO2(DocumentContext &context)
{
    TfDM &dm = context.dm;
    const ShiftTexts &shift = context.shift;
    openRequisites(dm);
    openZActive(context);
    ReportLayout layout = qrKO2();
    bindFormSources(layout, dm);

    // With no shift date, the issue date parts and the compiledOn cell stay empty.
    if (!shift.date.isEmpty()) {
        setDateCaptions(layout, issueDate, dateToDocParts(shift.date));
        layout.setCaption(compiledOn, shift.date);
    }
    // What the collectors took: the encashment less the act's corrective encashment.
    const double amount
        = zAmount(dm, QStringLiteral("INKASS")) - zAmount(dm, QStringLiteral("skorrinkass"));
    layout.setCaption(amountFigures, plainAmountText(amount));
    issueWords().fill(layout, amount);
    // The kopecks are drawn from the words text that rubToWords makes of the same amount, so they
    // match the words line.
    layout.setCaption(issueKopeckCaption, issueKopecks(rubToWords(amount)));

    layout.setCaption(issuedTo, chosenOperator(shift.operator1));
    layout.setCaption(cashier, chosenOperatorInitials(shift.operator1));
    layout.setCaption(manager, initialsOf(dm, QStringLiteral("UPRAVFIO")));
    layout.setCaption(accountant, initialsOf(dm, QStringLiteral("BUHGALTER")));
    // The bag list and the encashment date are joined with " от ", even when either one is empty.
    layout.setCaption(bagReference, shift.bagList + QStringLiteral(" от ") + shift.inkassDate);
    // The received line is dashed across its text area, and its kopecks are always "00".
    layout.setCaption(receivedDashes,
                      dashLine(receivedDashesWidth - 2 * reportTextPadding));
    layout.setCaption(receivedKopecks, QStringLiteral("00"));
    return layout;
}

// Prints the blank КО-1 without reopening anything. Only the unit code and the accountant are
// filled from the requisites as last read.
ReportLayout mKO1Click(DocumentContext &context)
{
    ReportLayout layout = qrK01BL();
    useOpenedRequisites(context.dm);
    bindFormSources(layout, context.dm);
    layout.setCaption(unitCode,
                      QStringLiteral("АЗС ") + stationRequisite(context.dm, QStringLiteral("nAZS")));
    layout.setCaption(accountant, initialsOf(context.dm, QStringLiteral("BUHGALTER")));
    return layout;
}

ReportLayout mKO2Click(DocumentContext &context)
{
    ReportLayout layout = qrKO2BL();
    useOpenedRequisites(context.dm);
    bindFormSources(layout, context.dm);
    // The register numbers come from context.lastZ. openZActive clears lastZ for a register
    // without a Z-report, so the blank's foot then stays empty.
    setLastRegisterNumbers(layout, context.lastZ);
    layout.setCaption(manager, initialsOf(context.dm, QStringLiteral("UPRAVFIO")));
    layout.setCaption(accountant, initialsOf(context.dm, QStringLiteral("BUHGALTER")));
    return layout;
}

// Built once on first call. The filled orders also carry a form text that printJobName uses for
// their job names. The blanks carry no form text, so their caption serves as the job name.
const QList<DocumentCommand> &cashOrderDocuments()
{
    static const QList<DocumentCommand> documents{
        {QStringLiteral("ko1"), QStringLiteral("КО1 ПРИХ.К.ОРДЕР"), printKO1, {}, QStringLiteral("КО-1")},
        {QStringLiteral("ko2"), QStringLiteral("КО2 РАСХ.К.ОРДЕР"), printKO2, {}, QStringLiteral("КО-2")},
        {QStringLiteral("ko1-blank"), QStringLiteral("КО1 (бланк)"), mKO1Click},
        {QStringLiteral("ko2-blank"), QStringLiteral("КО2 (бланк)"), mKO2Click},
    };
    return documents;
}
