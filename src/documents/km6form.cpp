/*
 * Builds the KM-6 cashier-operator summary report, either filled from the active Z-report and the
 * shift's texts or as a blank. km6Layout stacks every section on one title band. Each add*
 * function takes a top and returns the y where the next section starts, with small fixed gaps in
 * between. The FormKind is handed to each cell that reads the Z-report or register numbers,
 * through zValue and registerNumber. printKM6 opens requisites and the Z-report, binds the
 * sources, then writes the named captions. mKM6Click prepares the blank, setting only the register
 * numbers of the last Z-report and the manager.
 */
#include "km6form.h"

#include "app/texthelpers.h"
#include "db/datamodule.h"
#include "documents/formsources.h"
#include "documents/formparts.h"
#include "documents/rubproc.h"

namespace {

// Money pattern for the counter table and the breakdown; the encashment note uses its own
// patterns.
const QString moneyPattern = QStringLiteral("### ### ##0.00");
const ReportFont titleFont{.pointSize = 10, .bold = true};

// Captions the preparing functions write.
const QString cashierCode = QStringLiteral("cashierCode");
// Every caption below is written by printKM6. On the blank, mKM6Click writes only manager among
// them, so the other cells print empty.
const QString shiftNumber = QStringLiteral("shiftNumber");
const QString department = QStringLiteral("department");
const QString counterCashier = QStringLiteral("counterCashier");
const QString actLabel = QStringLiteral("actLabel");
const QString cashCorrection = QStringLiteral("cashCorrection");
const QString cardCorrection = QStringLiteral("cardCorrection");
const QString revenueWords = QStringLiteral("revenueWords");
const QString orderDate = QStringLiteral("order");
const QString bankDate = QStringLiteral("bank");
const QString bagDate = QStringLiteral("bag");
const QString bagNumbers = QStringLiteral("bagNumbers");
const QString seniorCashier = QStringLiteral("seniorCashier");
const QString cashierOperator = QStringLiteral("cashierOperator");
const QString manager = QStringLiteral("manager");
const QString bagTotal = QStringLiteral("bagTotal");
const QString registersInkass = QStringLiteral("registersInkass");
const QString correctiveInkass = QStringLiteral("correctiveInkass");

// Vertical places on the title band, in millimetres from its top.
constexpr qreal documentLineTop = 59;
// The counter table's fixed top, in millimetres. The sections above it (header at 0 and the
// document line at 59) must end above 77.
constexpr qreal counterTableTop = 77;
// A 32-high heading: a 5-high group row, a 5-high row of second-level headings, and 22 more for
// the third level under columns 4 and 5.
constexpr qreal counterHeadingHeight = 32;
constexpr qreal columnNumbersHeight = 4;
constexpr qreal rowHeight = 5;

// The ten columns of the counter table and of the breakdown beneath it.
// Column 5 holds a counter up to 999 999 999,99.
const FormGrid counterColumns({18, 10, 10, 22, 22, 28, 23, 23, 23, 11}, 0);

// The rows with an empty label and an empty FixedText are blank cells in the code column that keep
// the rows aligned with the form. The cashier and shift cells are captions that printKM6 fills.
void addHeader(QList<ReportItem> &items, FormKind kind, qreal width)
{
    const UnifiedFormHeader header{
        QStringLiteral("КМ-6"),
        FormSeries::KM,
        QStringLiteral("0330106"),
        {{QStringLiteral("по ОКПО"), requisite(QStringLiteral("OKPO"))},
         {{}, FixedText{}},
         {QStringLiteral("ИНН"), requisite(QStringLiteral("INN"))},
         {{}, FixedText{}},
         {QStringLiteral("Вид деятельности по ОКПД"), requisite(QStringLiteral("OKDP"))},
         {QStringLiteral("производителя"), registerNumber(kind, QStringLiteral("nproizv")),
          QStringLiteral("номер")},
         {QStringLiteral("регистрационный"), registerNumber(kind, QStringLiteral("nreg")),
          QStringLiteral("номер")},
         {{}, FixedText{}},
         {QStringLiteral("Кассир"), Caption{cashierCode}},
         {QStringLiteral("Смена"), Caption{shiftNumber}},
         {QStringLiteral("Вид операции"), FixedText{}}},
        {{{},
          requisite(QStringLiteral("nazvRBE")),
          QStringLiteral("(организация, адрес, номер телефона)")},
         {{}, composedRequisite(QStringLiteral("AdrTel")), {}, true},
         {{},
          composedRequisite(QStringLiteral("FilialAZS")),
          QStringLiteral("(структурное подразделение)")},
         // The model prints on the blank too: it is the register's, not the shift's.
         {QStringLiteral("Контрольно-\nкассовая машина"), zActiveValue(QStringLiteral("KKMNazv")),
          QStringLiteral("(модель (класс, тип, марка))")},
         {QStringLiteral("Прикладная программа"), composedRequisite(QStringLiteral("SoftName")),
          QStringLiteral("(наименование)")}}};
    addUnifiedFormHeader(items, header, width);
}

// The title beside the document's number, date and working hours.
void addDocumentLine(QList<ReportItem> &items, FormKind kind)
{
    const qreal top = documentLineTop;
    items << formText({0, top + 3, 54, 5}, QStringLiteral("СПРАВКА-ОТЧЕТ"), Qt::AlignCenter,
                      titleFont)
          << formText({0, top + 8, 54, 5}, QStringLiteral("КАССИРА-ОПЕРАЦИОНИСТА"), Qt::AlignCenter,
                      titleFont);

    // Four columns starting at x 55, just right of the 54-wide title. The working-time heading
    // spans the last two columns, each of which gets a "с" or "по" sub-heading 3.5 high.
    const FormGrid grid({17, 19, 11, 11}, 55);
    constexpr qreal headingHeight = 7;
    constexpr qreal subHeadingHeight = 3.5;
    // The values row starts below both heading levels, at top + 10.5. The two ungrouped headings
    // are made that tall so they line up with it.
    const qreal valuesTop = top + headingHeight + subHeadingHeight;
    items << headingCell(grid.cell(0, top, valuesTop - top), QStringLiteral("Номер документа"))
          << headingCell(grid.cell(1, top, valuesTop - top), QStringLiteral("Дата составления"))
          << headingCell(grid.cell(2, top, headingHeight, 2),
                         QStringLiteral("Время работы, ч, мин. "))
          << headingCell(grid.cell(2, top + headingHeight, subHeadingHeight), QStringLiteral("с"))
          << headingCell(grid.cell(3, top + headingHeight, subHeadingHeight), QStringLiteral("по"));
    // The names are taken in grid-column order: number, date, start time and end time of the
    // shift. Reordering them moves the values under the wrong headings.
    const QStringList values{"NZ", "ZDay", "ZTIMEPRED", "ZTimeEnd"};
    for (int column = 0; column < values.size(); ++column)
        items << tableCell(grid.cell(column, valuesTop, rowHeight), zValue(kind, values[column]));
}

qreal addCounterTable(QList<ReportItem> &items, FormKind kind)
{
    const FormGrid &grid = counterColumns;
    const qreal top = counterTableTop;
    const qreal height = counterHeadingHeight;
    constexpr qreal groupHeight = 5;
    const qreal below = top + groupHeight;
    // Cells are placed by level. Column 0 takes the full 32 height. The five group headings sit in
    // the top 5 and span 2, 2, 3 and 2 columns. Columns 4 and 5 get one more shared 5-high heading
    // and then their own 22-high ones, and every other column's second-level heading fills the
    // remaining 27.
    items << headingCell(grid.cell(0, top, height),
                         QStringLiteral("Порядковый номер контрольного счетчика (отчета фискальной "
                                        "памяти) на конец рабочего дня (смены)"))
          << headingCell(grid.cell(1, top, groupHeight, 2), QStringLiteral("Номер"))
          << headingCell(grid.cell(3, top, groupHeight, 3), QStringLiteral("Показания"))
          << headingCell(grid.cell(6, top, groupHeight, 2), QStringLiteral("Сумма, руб. коп."))
          << headingCell(grid.cell(8, top, groupHeight, 2),
                         QStringLiteral("Заведующий отделом, секцией"))
          << headingCell(grid.cell(1, below, height - groupHeight), QStringLiteral("отдела"))
          << headingCell(grid.cell(2, below, height - groupHeight), QStringLiteral("секции"))
          << headingCell(grid.cell(3, below, height - groupHeight),
                         QStringLiteral("контрольного счетчика (отчета фискальной памяти), "
                                        "регистрирующего количество переводов суммирующих "
                                        "счетчиков на нули"))
          << headingCell(grid.cell(4, below, groupHeight, 2),
                         QStringLiteral("суммирующего денежного счетчика"))
          << headingCell(grid.cell(4, below + groupHeight, height - 2 * groupHeight),
                         QStringLiteral("на начало рабочего дня (смены)"))
          << headingCell(grid.cell(5, below + groupHeight, height - 2 * groupHeight),
                         QStringLiteral("на конец рабочего дня (смены)"))
          << headingCell(grid.cell(6, below, height - groupHeight),
                         QStringLiteral("выручка за рабочий день (смену) по счетчику"))
          << headingCell(grid.cell(7, below, height - groupHeight),
                         QStringLiteral("денег, возвращенная покупателям (клиентам) по "
                                        "неиспользованным кассовым чекам"))
          << headingCell(grid.cell(8, below, height - groupHeight),
                         QStringLiteral("фамилия, и.,о."))
          << headingCell(grid.cell(9, below, height - groupHeight), QStringLiteral("подпись"));

    // The number row starts at 77 + 32 = 109 and numbers the ten columns 1 to 10.
    const qreal numbersTop = top + height;
    for (int column = 0; column < 10; ++column)
        items << headingCell(grid.cell(column, numbersTop, columnNumbersHeight),
                             QString::number(column + 1));

    // The single value row starts at 109 + 4 = 113, and the function returns its bottom, 118.
    const qreal rowTop = numbersTop + columnNumbersHeight;
    const auto amount = [&](int column, const char *name) {
        return tableCell(grid.cell(column, rowTop, rowHeight), zValue(kind, name, moneyPattern),
                         Qt::AlignRight | Qt::AlignVCenter);
    };
    // Columns 2 and 3 print a dash. Column 1 is the department caption ("1:" and the register's
    // nKass). Column 8 is the cashier in a smaller font, and column 9 stays empty for the
    // signature.
    items << tableCell(grid.cell(0, rowTop, rowHeight), zValue(kind, QStringLiteral("NZ")))
          << tableCell(grid.cell(1, rowTop, rowHeight), Caption{department})
          << tableCell(grid.cell(2, rowTop, rowHeight), FixedText{QStringLiteral("-")})
          << tableCell(grid.cell(3, rowTop, rowHeight), FixedText{QStringLiteral("-")})
          << amount(4, "NarPRODpred") << amount(5, "NarPROD") << amount(6, "SumProd")
          << amount(7, "SumVozvrat")
          << tableCell(grid.cell(8, rowTop, rowHeight), Caption{counterCashier}, Qt::AlignCenter,
                       ReportFont{.pointSize = 8})
          << tableCell(grid.cell(9, rowTop, rowHeight), FixedText{});
    return rowTop + rowHeight;
}

// The breakdown of the counter row by kind of payment, with the correction act's effect in the
// counter columns' place.
qreal addBreakdown(QList<ReportItem> &items, FormKind kind, qreal top)
{
    const FormGrid &grid = counterColumns;
    items << tableCell(grid.cell(0, top, rowHeight, 10),
                       FixedText{QStringLiteral("    Расшифровка отпуска по сменному отчету")},
                       Qt::AlignLeft | Qt::AlignVCenter, ReportFont{.pointSize = 9, .bold = true});
    const auto dashes = [&](qreal y, std::initializer_list<int> columns) {
        for (int column : columns)
            items << tableCell(grid.cell(column, y, rowHeight), FixedText{QStringLiteral("-")});
    };
    const auto text = [&](int column, qreal y, const QString &value, Qt::Alignment alignment) {
        items << tableCell(grid.cell(column, y, rowHeight), FixedText{value}, alignment);
    };
    const auto amount = [&](int column, qreal y, const char *name) {
        items << tableCell(grid.cell(column, y, rowHeight), zValue(kind, name, moneyPattern),
                           Qt::AlignRight | Qt::AlignVCenter);
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;

    qreal y = top + rowHeight;
    dashes(y, {0, 1, 2, 3, 8, 9});
    // Column 4, under the counters, shows the correction act's label; printKM6 writes "-" when
    // neither kind has a correction.
    items << tableCell(grid.cell(4, y, rowHeight), Caption{actLabel})
          << headingCell(grid.cell(5, y, rowHeight), QStringLiteral("Вид реализации"))
          << headingCell(grid.cell(6, y, rowHeight), QStringLiteral("*Выручка"))
          << headingCell(grid.cell(7, y, rowHeight), QStringLiteral("Возвраты"));

    // Each payment kind's row label, the caption for its correction by the act, and the Z-report
    // fields of its revenue and its refunds.
    const struct
    {
        QString caption;
        QString correction;
        const char *revenue;
        const char *refunds;
    } payments[]
        = {{QStringLiteral("     Выручка нал"), cashCorrection, "NalProd", "NalVozvrat"},
           {QStringLiteral("     Выручка безнал"), cardCorrection, "KredProd", "KredStorno"}};
    for (const auto &payment : payments) {
        y += rowHeight;
        dashes(y, {0, 1, 2, 3, 8, 9});
        items << tableCell(grid.cell(4, y, rowHeight), Caption{payment.correction});
        text(5, y, payment.caption, left);
        amount(6, y, payment.revenue);
        amount(7, y, payment.refunds);
    }

    y += rowHeight;
    dashes(y, {0, 1, 2, 3, 8, 9});
    // The footnote spans columns 4–7, the four columns in use on these rows.
    items << tableCell(grid.cell(4, y, rowHeight, 4),
                       FixedText{QStringLiteral("*выручка в гр.7 указывается без учета возврата")},
                       left);

    y += rowHeight;
    dashes(y, {0, 1, 2, 3, 8, 9});
    items << tableCell(grid.cell(4, y, rowHeight), FixedText{});
    text(5, y, QStringLiteral("Итого  "), Qt::AlignRight | Qt::AlignVCenter);
    // The total reads SumProd and SumVozvrat, the same fields as columns 7 and 8 of the counter
    // row, so the breakdown ends on the counter's figures.
    amount(6, y, "SumProd");
    amount(7, y, "SumVozvrat");
    return y + rowHeight;
}

// The real cash revenue in words, then in figures.
qreal addRevenue(QList<ReportItem> &items, FormKind kind, qreal top)
{
    items << formText({0, top, 38, 5}, QStringLiteral("Итого выручка в сумме"));
    addHintedField(items, {38, top, 152, 5}, Caption{revenueWords}, QStringLiteral("(прописью)"),
                   Qt::AlignLeft);
    const qreal figures = top + 9;
    items
        << underlined({38, figures, 30, 5},
                      zValue(kind, QStringLiteral("NalViruchkaRub"), QStringLiteral("### ### ##0")),
                      Qt::AlignRight | Qt::AlignBottom)
        << formText({68, figures, 9, 5}, QStringLiteral("руб."), Qt::AlignCenter | Qt::AlignBottom)
        << underlined({77, figures, 10, 5},
                      zValue(kind, QStringLiteral("NalViruchkaCop"), QStringLiteral("00")),
                      Qt::AlignCenter | Qt::AlignBottom)
        << formText({87, figures, 9, 5}, QStringLiteral("коп."), Qt::AlignCenter | Qt::AlignBottom);
    return figures + 5;
}

// Where the cash went: the receipt order, the bank and the collectors' bags.
qreal addCashRoute(QList<ReportItem> &items, qreal top)
{
    constexpr qreal datesLeft = 92;
    qreal y = top;
    items << formText({0, y, 60, 5}, QStringLiteral("Принята и оприходована по кассе"));
    y += 5;
    items << formText({0, y, 56, 5}, QStringLiteral("по приходному кассовому ордеру №"))
          << underlined({56, y, 30, 5}, FixedText{});
    addDateLine(items, dateCaptions(orderDate), {datesLeft, y});

    y += 8;
    items << formText({0, y, 22, 5}, QStringLiteral("Сдана в банк"))
          << formText({22, y, 7, 5}, QStringLiteral("р/с"))
          << underlined({29, y, 37, 5}, requisite(QStringLiteral("RSchet")))
          << formText({66, y, 5, 5}, QStringLiteral("в"), Qt::AlignCenter | Qt::AlignBottom)
          << underlined({71, y, 89, 5}, requisite(QStringLiteral("BANK")),
                        Qt::AlignLeft | Qt::AlignBottom, ReportFont{.pointSize = 8})
          << formText({160, y, 9, 5}, QStringLiteral("БИК"), Qt::AlignCenter | Qt::AlignBottom)
          << underlined({169, y, 21, 5}, requisite(QStringLiteral("BIK")));
    y += 7;
    items << formText({22, y, 7, 5}, QStringLiteral("к/с"))
          << underlined({29, y, 37, 5}, requisite(QStringLiteral("KSchet")));
    addDateLine(items, dateCaptions(bankDate), {datesLeft, y});

    y += 8;
    items << formText({0, y, 22, 5}, QStringLiteral("Квитанция №"))
          << underlined({22, y, 66, 5}, Caption{bagNumbers});
    addDateLine(items, dateCaptions(bagDate), {datesLeft, y});
    return y + 5;
}

qreal addSignatures(QList<ReportItem> &items, qreal top)
{
    // The two cashiers' cells stand under the manager's, whose line has a position.
    constexpr qreal alignedRole = roleWidthUnderPosition;
    constexpr qreal lineStep = 11;
    addSignatureLine(
        items,
        {QStringLiteral("Старший кассир"), Caption{seniorCashier}, std::nullopt, alignedRole},
        {0, top});
    addSignatureLine(items,
                     {QStringLiteral("Кассир-операционист"), Caption{cashierOperator}, std::nullopt,
                      alignedRole},
                     {0, top + lineStep});
    // The lines are 11 apart. The value returned by addSignatureLine is added as the manager
    // line's height, so the result is the y below that line.
    return top + 2 * lineStep
           + addSignatureLine(items,
                              {QStringLiteral("Руководитель"), Caption{manager},
                               requisite(QStringLiteral("UPRAVDOLJN"))},
                              {0, top + 2 * lineStep});
}

// The encashment totals in small print, for the accountants' cross-check.
qreal addEncashmentNote(QList<ReportItem> &items, FormKind kind, qreal top)
{
    constexpr qreal step = 3.5;
    const ReportFont font = formSmallFont();
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const auto text = [&](qreal x, qreal y, qreal width, const QString &value) {
        items << formText({x, y, width, step}, value, Qt::AlignLeft | Qt::AlignVCenter, font);
    };
    const auto value = [&](const QRectF &rect, const ItemContent &content) {
        items << ReportItem{rect, content, {}}.withFont(font).withAlignment(right);
    };
    const auto amount = [&](qreal x, qreal y, const ItemContent &content) {
        value({x, y, 24, step}, content);
        text(x + 24, y, 8, QStringLiteral(" руб."));
    };

    // Only the blank takes this branch and returns after one line; every filled form falls through
    // to the three lines.
    if (kind == FormKind::Blank) {
        text(0, top, 42, QStringLiteral("Примечание, общая сумма инкассации:"));
        items << underlined({42, top, 24, step}, FixedText{}, right, font);
        text(66, top, 8, QStringLiteral(" руб."));
        return top + step;
    }
    text(0, top, 42, QStringLiteral("Примечание. Общая сумма инкассации:"));
    text(42, top, 20, QStringLiteral("по сумкам"));
    amount(62, top, Caption{bagTotal});
    qreal y = top + step;
    text(42, y, 20, QStringLiteral("по всем кассам"));
    amount(62, y, Caption{registersInkass});
    text(96, y, 20, QStringLiteral("сум.кор.инкасс."));
    amount(116, y, Caption{correctiveInkass});
    y += step;
    text(42, y, 14, QStringLiteral("по кассе №"));
    value({56, y, 6, step}, zValue(kind, QStringLiteral("nKass")));
    amount(62, y, zValue(kind, QStringLiteral("INKASS"), QStringLiteral("### ###.00")));
    text(96, y, 20, QStringLiteral("кор.инкассация"));
    amount(116, y, zValue(kind, QStringLiteral("korrInkass"), QStringLiteral("### ##0.00")));
    // The result becomes the title band's height in km6Layout, so this is the lowest point of the
    // form.
    return y + step;
}

ReportLayout km6Layout(FormKind kind)
{
    // The default page orientation is used, unlike the landscape KM-4 journal.
    ReportLayout layout;
    const QRectF area = layout.page().printableArea();
    ReportBand &title = layout.band(BandKind::Title);
    addHeader(title.items, kind, area.width());
    addDocumentLine(title.items, kind);
    // The gaps between sections (2, 3, 3, 4 and 3 mm) are fixed. With the table ending at 118, the
    // breakdown runs from 120 to 150, the revenue from 153 to 167 and the cash route from 170 to
    // 203.
    qreal y = addCounterTable(title.items, kind);
    y = addBreakdown(title.items, kind, y + 2);
    y = addRevenue(title.items, kind, y + 3);
    y = addCashRoute(title.items, y + 3);
    y = addSignatures(title.items, y + 4);
    title.height = addEncashmentNote(title.items, kind, y + 3);

    // A page item, placed in the printable area's last 4 mm, independent of the title band's
    // height.
    layout.pageItems() << formText({0, area.height() - 4, area.width(), 4},
                                   QStringLiteral("Печать с оборотом. Подписи печать на обороте"),
                                   Qt::AlignLeft | Qt::AlignBottom, formSmallFont());
    letTextsShrink(layout);
    return layout;
}

// A correction of the revenue by the act: the amount on the right, or a centred "-" for none.
void setCorrection(ReportLayout &layout, const QString &caption, double amount)
{
    // An exact comparison with zero. A non-zero amount prints right-aligned with two trailing
    // spaces; zero prints as a centred "-". alignCaption changes the cell's alignment together
    // with its text, so both cases look right in the same cell.
    if (amount != 0) {
        layout.setCaption(caption, plainAmountText(amount) + QStringLiteral("  "));
        alignCaption(layout, caption, Qt::AlignRight | Qt::AlignVCenter);
    } else {
        layout.setCaption(caption, QStringLiteral("-"));
        alignCaption(layout, caption, Qt::AlignCenter);
    }
}

QString managerInitials(TfDM &dm)
{
    // The manager's name comes from the station requisite UPRAVFIO; printKM6 and mKM6Click share
    // this.
    return fioInitials(stationRequisite(dm, QStringLiteral("UPRAVFIO")), true);
}

} // namespace

ReportLayout qrKM6()
{
    return km6Layout(FormKind::Filled);
}

ReportLayout qrKM6BL()
{
    return km6Layout(FormKind::Blank);
}

ReportLayout printKM6(DocumentContext &context)
{
    TfDM &dm = context.dm;
    const ShiftTexts &shift = context.shift;
    // Requisites and the active Z-report are opened before binding, because the header, counter
    // and breakdown cells and the zAmount and zText reads below all depend on them.
    openRequisites(dm);
    openZActive(context);
    ReportLayout layout = qrKM6();
    bindFormSources(layout, dm);

    // The receipt order is always dated by the shift's date. The bank and bag dates get the
    // encashment date only when the shift's encashment total parses to a non-zero number;
    // otherwise their cells keep the layout's contents.
    setDateCaptions(layout, orderDate, dateToDocParts(shift.date));
    if (strToFloatClean(shift.inkassTotal) != 0) {
        const DocDateParts encashment = dateToDocParts(shift.inkassDate);
        setDateCaptions(layout, bankDate, encashment);
        setDateCaptions(layout, bagDate, encashment);
    }

    layout.setCaption(revenueWords, rubToWords(zAmount(dm, QStringLiteral("realNalViruchka"))));
    layout.setCaption(bagNumbers, shift.bagList);

    // For example, cash 0 and card 150.5 give a centred "-" in the cash row,
    // plainAmountText(150.5) plus two spaces right-aligned in the card row, and "Акт № " with NAkt
    // as the label. With both at 0, the label is "-".
    const double cash = zAmount(dm, QStringLiteral("dNalViruchka"));
    const double card = zAmount(dm, QStringLiteral("dBNalViruchka"));
    setCorrection(layout, cashCorrection, cash);
    setCorrection(layout, cardCorrection, card);
    layout.setCaption(actLabel, cash != 0 || card != 0
                                    ? QStringLiteral("Акт № ") + zText(dm, QStringLiteral("NAkt"))
                                    : QStringLiteral("-"));

    // The first operator fills three captions: the cashier's code, the counter row's cashier and
    // the senior cashier. The second operator is the cashier-operator.
    const QString cashier = chosenOperatorInitials(shift.operator1);
    for (const QString &caption : {cashierCode, counterCashier, seniorCashier})
        layout.setCaption(caption, cashier);
    layout.setCaption(cashierOperator, chosenOperatorInitials(shift.operator2));
    layout.setCaption(manager, managerInitials(dm));
    layout.setCaption(shiftNumber, shift.number);
    layout.setCaption(department, QStringLiteral("1:") + zText(dm, QStringLiteral("nKass")));

    // The encashment texts come from the shift as they are, without formatting here.
    layout.setCaption(bagTotal, shift.inkassTotalShown);
    layout.setCaption(registersInkass, shift.registersInkass);
    layout.setCaption(correctiveInkass, shift.correctiveInkass);
    return layout;
}

ReportLayout mKM6Click(DocumentContext &context)
{
    ReportLayout layout = qrKM6BL();
    // Uses the requisites already opened instead of reopening them. The blank takes its register
    // numbers from the last Z-report kept in the context, not from adoqZActive.
    useOpenedRequisites(context.dm);
    bindFormSources(layout, context.dm);
    setLastRegisterNumbers(layout, context.lastZ);
    layout.setCaption(manager, managerInitials(context.dm));
    return layout;
}

const QList<DocumentCommand> &km6Documents()
{
    // Built once on first call. km6 prints the filled form for the active Z-report; km6-blank
    // prints the blank.
    static const QList<DocumentCommand> documents{
        {QStringLiteral("km6"), QStringLiteral("КМ6 СПР.ОТЧЕТ"), printKM6, {}, QStringLiteral("КМ-6")},
        {QStringLiteral("km6-blank"), QStringLiteral("KM6 (бланк)"), mKM6Click},
    };
    return documents;
}
