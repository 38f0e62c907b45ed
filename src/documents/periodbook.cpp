/*
 * Prepares the documents of a date period from the accepted shifts: the cash book of the station
 * or of one register, and the journal of a register's Z-reports. prepareCashBook reads every
 * accepted shift up to the period's end and numbers the sheets from 1 in each calendar year. It
 * lays out the sheets in the period between a title and a closing page per year. For each sheet it
 * compares the opening balance with the previous sheet's closing and checks the days between them
 * against the accepted days, collecting ChainBreaks. The text functions word breaks, empty periods
 * and document names.
 */
#include "periodbook.h"

#include "db/datamodule.h"
#include "documents/cashbook.h"
#include "documents/documentqueries.h"
#include "documents/km4journal.h"

#include "platform/report/numberpattern.h"

#include <QSet>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

const QString dayFormat = QStringLiteral("dd.MM.yyyy");
const QString isoDay = QStringLiteral("yyyy-MM-dd");
const QString amountPattern = QStringLiteral("### ### ##0.00");

// An accepted shift as the book sees it: its day and the register's Z-report in it.
struct AcceptedShift
{
    // idZ 0 means the shift has no Z-report of the requested register.
    qint32 idDovra = 0;
    QDate day;
    qint32 idZ = 0;
};

// Rows keep the query's order, which the code below treats as ascending by day: numbering restarts
// when the year changes, and defaultPeriod takes the last row as the latest shift. There is no
// lower bound, so shifts before the period are read too.
QList<AcceptedShift> acceptedShifts(TfDM &dm, int kassa, const QDate &till)
{
    Query shifts(&dm.ADOConAZSKAS);
    setUpAcceptedShifts(shifts);
    shifts.setParam(QStringLiteral("kassa"), kassa);
    shifts.setParam(QStringLiteral("till"), till.toString(isoDay));
    shifts.open();
    QList<AcceptedShift> result;
    result.reserve(shifts.recordCount());
    for (shifts.first(); !shifts.eof(); shifts.next()) {
        result.append({qint32(shifts.field(QStringLiteral("idDOVRA")).asInteger()),
                       QDate::fromString(shifts.field(QStringLiteral("day")).asString(), isoDay),
                       qint32(shifts.field(QStringLiteral("idZ")).asInteger())});
    }
    return result;
}

// The book's sheets up to the period's end, numbered from 1 in each year: the station's sheet
// of every accepted shift, or the register's of those in which it has a Z-report.
QList<std::pair<QDate, BookSheet>> numberedSheets(const QList<AcceptedShift> &shifts, int kassa)
{
    QList<std::pair<QDate, BookSheet>> sheets;
    int number = 0;
    int year = 0;
    for (const AcceptedShift &shift : shifts) {
        // For a register, shifts without its Z-report get no sheet and no number; the station book
        // (kassa 0) takes every shift.
        if (kassa != 0 && shift.idZ == 0)
            continue;
        // year starts at 0, so the first shift always starts a count; a year's first three shifts
        // get 1, 2, 3, and the next year's first gets 1 again. Two shifts on one day take two
        // numbers.
        if (shift.day.year() != year) {
            year = shift.day.year();
            number = 0;
        }
        sheets.append({shift.day, {shift.idDovra, shift.idZ, ++number}});
    }
    return sheets;
}

struct SheetBalances
{
    Money opening;
    Money closing;
};

SheetBalances balancesOf(const Query &figures)
{
    // Without figures both balances stay default-constructed Money, which the chain check then
    // compares like any other amount.
    if (figures.isEmpty())
        return {};
    return {figures.field(QStringLiteral("SumKassPred")).asMoney(),
            figures.field(QStringLiteral("realsumkass")).asMoney()};
}

// The days strictly between two sheets on which the station accepted no shift.
std::pair<QDate, QDate> missingDays(const QDate &previous, const QDate &day,
                                    const QSet<QDate> &acceptedDays)
{
    QDate first, last;
    for (QDate d = previous.addDays(1); d < day; d = d.addDays(1)) {
        if (acceptedDays.contains(d))
            continue;
        if (!first.isValid())
            first = d;
        last = d;
    }
    return {first, last};
}

} // namespace

QList<int> stationRegisters(TfDM &dm)
{
    Query numbers(&dm.ADOConAZSKAS);
    // DISTINCT keeps a number once even when several KKM rows carry it; numbers of 0 and below are
    // left out.
    numbers.setSql(QStringLiteral("SELECT DISTINCT nKass FROM KKM WHERE nKass > 0 ORDER BY nKass"));
    numbers.open();
    QList<int> result;
    for (numbers.first(); !numbers.eof(); numbers.next())
        result.append(int(numbers.field(QStringLiteral("nKass")).asInteger()));
    return result;
}

PeriodRequest defaultPeriod(TfDM &dm)
{
    // Every accepted shift of the station (kassa 0) up to a date past any real one.
    const QList<AcceptedShift> shifts = acceptedShifts(dm, 0, QDate(9999, 12, 31));
    const QDate last = shifts.isEmpty() ? QDate::currentDate() : shifts.last().day;
    // From 1 January of the last shift's year to that shift's day, for the whole station.
    return {QDate(last.year(), 1, 1), last, 0};
}

QString breakAmountText(Money amount)
{
    // trimmed() drops whitespace at either end so the amount sits inline in the sentence.
    return formatNumber(QVariant::fromValue(amount), amountPattern).trimmed();
}

QString chainBreakText(const ChainBreak &chainBreak)
{
    QString text = QStringLiteral("%1, лист %2: остаток на конец предыдущего листа %3, на начало "
                                  "дня %4, разница %5")
                       .arg(chainBreak.date.toString(dayFormat))
                       .arg(chainBreak.sheet)
                       .arg(breakAmountText(chainBreak.previousClosing), breakAmountText(chainBreak.opening),
                            breakAmountText(chainBreak.difference()));
    if (chainBreak.missingFrom.isValid()) {
        // One missing day is named alone ("за"), several as a from–to range ("с … по").
        text += chainBreak.missingFrom == chainBreak.missingTo
                    ? QStringLiteral("; нет принятой смены за %1")
                          .arg(chainBreak.missingFrom.toString(dayFormat))
                    : QStringLiteral("; нет принятых смен с %1 по %2")
                          .arg(chainBreak.missingFrom.toString(dayFormat),
                               chainBreak.missingTo.toString(dayFormat));
    }
    return text;
}

CashBook prepareCashBook(DocumentContext &context, const PeriodRequest &request)
{
    TfDM &dm = context.dm;
    const QList<AcceptedShift> shifts = acceptedShifts(dm, request.kassa, request.to);
    // Sheets are numbered over all shifts up to request.to, so a sheet's number also counts its
    // year's sheets from before the period.
    const QList<std::pair<QDate, BookSheet>> sheets = numberedSheets(shifts, request.kassa);
    // Sheets before this one only supply numbers and the first comparison.
    auto firstInPeriod = std::find_if(sheets.cbegin(), sheets.cend(),
                                      [&](const auto &sheet) { return sheet.first >= request.from; });
    CashBook book;
    // Nothing in the period gives an empty book with sheets 0.
    if (firstInPeriod == sheets.cend())
        return book;

    QSet<QDate> acceptedDays;
    // Days of all accepted shifts, including those a register book skips for lack of a Z-report,
    // so such days are not reported missing.
    for (const AcceptedShift &shift : shifts)
        acceptedDays.insert(shift.day);
    openRequisites(dm);

    // The chain starts at the sheet before the period, when there is one.
    std::optional<std::pair<QDate, Money>> previous;
    // The sheet just before the period gives the first comparison; when the period starts at the
    // very first sheet, that sheet goes unchecked.
    if (firstInPeriod != sheets.cbegin()) {
        const auto &[day, sheet] = *std::prev(firstInPeriod);
        // The layout is dropped, but bookSheet runs before the figures are read, as in the loop,
        // since each sheet takes over the context's shift fields.
        bookSheet(context, sheet);
        previous.emplace(day, balancesOf(bookSheetFigures(context, sheet)).closing);
    }

    int year = 0;
    int lastNumber = 0;
    for (auto it = firstInPeriod; it != sheets.cend(); ++it) {
        const auto &[day, sheet] = *it;
        // A new year closes the previous one with its last sheet number and opens with its own
        // title page; a period over two years gives title, sheets, closing, title, sheets,
        // closing.
        if (day.year() != year) {
            if (year != 0)
                book.reports.append(prepareReport(bookClosingPage(context, lastNumber)));
            year = day.year();
            book.reports.append(prepareReport(bookTitlePage(context, year)));
        }
        const ReportLayout layout = bookSheet(context, sheet);
        const SheetBalances balances = balancesOf(bookSheetFigures(context, sheet));
        book.reports.append(prepareReport(layout));
        if (previous) {
            const auto [missingFrom, missingTo] = missingDays(previous->first, day, acceptedDays);
            // A break is recorded for a changed balance or for days without an accepted shift,
            // even when the balances agree.
            if (balances.opening != previous->second || missingFrom.isValid()) {
                book.breaks.append({day, sheet.number, previous->second, balances.opening,
                                    missingFrom, missingTo});
            }
        }
        // Updated after every sheet, so each check is against the sheet right before it, across a
        // year's end as well.
        previous.emplace(day, balances.closing);
        lastNumber = sheet.number;
        ++book.sheets;
    }
    // Reached only after at least one sheet, so the last year always gets its closing page.
    book.reports.append(prepareReport(bookClosingPage(context, lastNumber)));
    return book;
}

QList<PreparedReport> prepareJournalOfPeriod(DocumentContext &context, const PeriodRequest &request)
{
    TfDM &dm = context.dm;
    Query rows(&dm.ADOConAZSKAS);
    setUpJournalOfPeriod(rows);
    rows.setParam(QStringLiteral("kassa"), request.kassa);
    rows.setParam(QStringLiteral("from"), request.from.toString(isoDay));
    rows.setParam(QStringLiteral("till"), request.to.toString(isoDay));
    rows.open();
    if (rows.isEmpty())
        return {};
    // Requisites and the active Z-report are opened only when there are rows.
    openRequisites(dm);
    // The title page and the register line show the register of the period's last Z-report.
    rows.last();
    context.idZ = qint32(rows.field(QStringLiteral("idZ")).asInteger());
    openZActive(context);
    // Back to the first row before the journal is laid out from the rows.
    rows.first();
    return {prepareReport(journalTitleOfPeriod(context, request.from, request.to)),
            prepareReport(journalOfRows(context, rows))};
}

QString nothingInPeriodText(const PeriodRequest &request, bool journal)
{
    const QString period = QStringLiteral("с %1 по %2").arg(request.from.toString(dayFormat),
                                                           request.to.toString(dayFormat));
    // The journal always names a register, even for kassa 0; the book names one only for a
    // register book.
    if (journal || request.kassa != 0)
        return QStringLiteral("У ККМ %1 нет Z-отчетов принятых смен %2.").arg(request.kassa).arg(period);
    return QStringLiteral("Нет принятых смен %1.").arg(period);
}

QString periodDocumentName(const PeriodRequest &request, bool journal)
{
    // An en dash joins the two days.
    const QString period = QStringLiteral("%1–%2").arg(request.from.toString(dayFormat),
                                                      request.to.toString(dayFormat));
    if (journal)
        return QStringLiteral("КМ-4 ККМ %1, %2").arg(request.kassa).arg(period);
    if (request.kassa != 0)
        return QStringLiteral("Кассовая книга КО-4 ККМ %1, %2").arg(request.kassa).arg(period);
    return QStringLiteral("Кассовая книга КО-4, %1").arg(period);
}
