/*
 * Tests the period documents: a cash book with a title page, numbered sheets and a closing page
 * per year, a register's journal of Z-reports, the export program that prints them to PDF, and the
 * windows that ask for a period and list the balance chain's breaks. initTestCase writes one
 * history into the fixture's station, and all tests share it. Tests read the history back with SQL
 * and read prepared pages through the helpers in the anonymous namespace, which find items by text
 * and by position on a line. Any test that changes a Z-report or a shift undoes the change right
 * after the document is made and before comparing, so the next test sees the history unchanged.
 */
#include "historywriter.h"
#include "app/perioddocuments.h"
#include "documents/periodbook.h"
#include "support/preparedpages.h"
#include "support/shiftfixture.h"
#include "support/whenshown.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The history's accepted shifts run from 11.01.2025 to 09.01.2026; the shift of 10.01.2026 is
// still open. Sheets of 2025 are numbered from 11 January.
const QDate lastShift(2026, 1, 10);

// The trailing blanks are part of the text that rowAmount looks up, so they must match the printed
// label exactly.
const QString openingLabel = u"Остаток на начало дня    "_s;
const QString closingLabel = u"Остаток на конец дня"_s;

// Other marks a page that carries none of the three headings checked by kindOf.
enum class Page { Title, Sheet, Closing, Other };

Page kindOf(const PreparedReport &report)
{
    // Only the first page is classified, and the checks run in this order, so a page carrying both
    // the title and the sheet heading counts as Title.
    const PreparedPage &page = report.pages.first();
    if (findItem(page, u"КАССОВАЯ КНИГА"_s))
        return Page::Title;
    if (findItem(page, u"Вкладной лист кассовой книги"_s))
        return Page::Sheet;
    if (findItem(page, u"В этой книге пронумеровано"_s))
        return Page::Closing;
    return Page::Other;
}

// The amount printed in the row that starts with label.
QString rowAmount(const PreparedPage &page, const QString &label)
{
    const PreparedItem *heading = findItem(page, label);
    if (!heading)
        return {};
    for (const PreparedItem &item : page.items) {
        // Takes the first item on the heading's top edge that contains any digit. The labels used
        // here contain no digit, so the label itself is never returned; an empty string means
        // there is no such row or no amount.
        if (qFuzzyCompare(item.rect.top(), heading->rect.top()) && item.text.contains(QRegularExpression(u"\\d"_s)))
            return item.text;
    }
    return {};
}

QString itemStartingWith(const PreparedPage &page, const QString &start)
{
    for (const PreparedItem &item : page.items) {
        if (item.text.startsWith(start))
            return item.text;
    }
    return {};
}

// The item right of the "и прошнуровано" line: the count of the book's sheets.
QString sheetCount(const PreparedPage &page)
{
    const PreparedItem *line = findItem(page, u"и прошнуровано"_s);
    if (!line)
        return {};
    for (const PreparedItem &item : page.items) {
        // Takes the first non-empty item to the right on the same line, skipping the word листов;
        // for a whole year this gives "355 (триста пятьдесят пять)".
        if (qFuzzyCompare(item.rect.top(), line->rect.top()) && item.rect.left() > line->rect.left()
            && !item.text.isEmpty() && item.text != u"листов"_s)
            return item.text;
    }
    return {};
}

// The year cell of the title page: the item just left of "г." on its line.
QString titleYear(const PreparedPage &page)
{
    const PreparedItem *suffix = findItem(page, u"г."_s);
    if (!suffix)
        return {};
    for (const PreparedItem &item : page.items) {
        // An item whose right edge lies within 0.01 of the suffix's left edge counts as touching
        // it, since positions are doubles.
        if (qFuzzyCompare(item.rect.top(), suffix->rect.top())
            && qAbs(item.rect.right() - suffix->rect.left()) < 0.01)
            return item.text;
    }
    return {};
}

} // namespace

class TestPeriodBook : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and shared by every test, so database changes persist into
    // later tests unless undone.
    std::unique_ptr<ShiftFixture> m_history;
    TfDM &dm() { return *m_history->station.dm; }
    Station &station() { return m_history->station; }
    // Every test starts from the same context, built with shift id 0 and register 1.
    DocumentContext context() { return m_history->context(0, 1); }
    // The stored balances and states the documents must leave as they are.
    QString storedState();

private slots:
    void initTestCase();
    void bookNumbersItsSheetsByYear_data();
    void bookNumbersItsSheetsByYear();
    void handEnteredOpeningBreaksTheRegistersChain();
    void shiftNotAcceptedBreaksTheStationsChain();
    void periodWithoutAcceptedShiftHasNoBook();
    void journalListsEveryZReportOfTheMonth();
    void exportWritesTheBookAndListsItsBreaks();
    void menuItemAsksThenChecksThenPreviews();
    void questionRefusesWhatCannotBeShown();
    void chainCheckWindowListsTheBreaks();
};

QString TestPeriodBook::storedState()
{
    // Each Z-report gives idZ:SumKassReal:NSsit:SumKassNS and each shift gives idDOVRA:smLocked.
    // IFNULL prints NULL as empty, so the string is unchanged exactly when none of these columns
    // changed.
    return station().scalar(u"SELECT group_concat(idZ || ':' || IFNULL(SumKassReal, '') || ':' || "
                            "NSsit || ':' || IFNULL(SumKassNS, ''), ',') FROM ZOTCHET"_s).asString()
           + station().scalar(u"SELECT group_concat(idDOVRA || ':' || smLocked, ',') FROM DOVRA"_s)
                 .asString();
}

void TestPeriodBook::initTestCase()
{
    m_history = std::make_unique<ShiftFixture>();
    HistoryOptions options;
    options.years = 1;
    options.registers = 2;
    options.lastShift = lastShift;
    // One year of history over two registers, ending on lastShift; the accepted shifts end the day
    // before it.
    writeHistory(station().path, options);
}

void TestPeriodBook::bookNumbersItsSheetsByYear_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("kassa");
    QTest::addColumn<QList<int>>("years");
    QTest::addColumn<QList<int>>("firstSheets");
    QTest::addColumn<QStringList>("counts"); // the last sheet's number, in figures and words
    QTest::addColumn<int>("sheets");
    // 11 January to 31 December 2025 is 355 accepted days, so the whole year runs from sheet 1 to
    // sheet 355.
    QTest::newRow("station, a whole year")
        << QDate(2025, 1, 1) << QDate(2025, 12, 31) << 0 << QList<int>{2025} << QList<int>{1}
        << QStringList{u"355 (триста пятьдесят пять)"_s} << 355;
    // 1 June is sheet 142, since 21 + 28 + 31 + 30 + 31 = 141 sheets come before it. June's 30
    // sheets end at 171, and the closing count names that last printed number.
    QTest::newRow("register, from the middle of the year")
        << QDate(2025, 6, 1) << QDate(2025, 6, 30) << 2 << QList<int>{2025} << QList<int>{142}
        << QStringList{u"171 (сто семьдесят один)"_s} << 30;
    // 30 and 31 December are sheets 354 and 355, then 2026 restarts at 1 for 1 to 5 January: two
    // groups and seven sheets.
    QTest::newRow("station, across the new year")
        << QDate(2025, 12, 30) << QDate(2026, 1, 5) << 0 << QList<int>{2025, 2026}
        << QList<int>{354, 1} << QStringList{u"355 (триста пятьдесят пять)"_s, u"5 (пять)"_s} << 7;
}

// Per year a title page with the year, the sheets numbered on from the year's first accepted
// shift, each opening with what the one before closed with, and the closing page's count.
void TestPeriodBook::bookNumbersItsSheetsByYear()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, kassa);
    QFETCH(QList<int>, years);
    QFETCH(QList<int>, firstSheets);
    QFETCH(QStringList, counts);
    QFETCH(int, sheets);

    DocumentContext context = this->context();
    const CashBook book = prepareCashBook(context, {from, to, kassa});
    QVERIFY(book.breaks.isEmpty());

    // group indexes years, firstSheets and counts; it starts at -1, so the first title page makes
    // it 0.
    int group = -1;
    int expectedSheet = 0;
    int printedSheets = 0;
    // previousClosing is not reset at a title page, so the first sheet of 2026 must open with the
    // last closing of 2025.
    QString previousClosing;
    Page previous = Page::Other;
    for (const PreparedReport &report : book.reports) {
        const Page kind = kindOf(report);
        const PreparedPage &page = report.pages.first();
        QCOMPARE(report.pages.size(), 1);
        switch (kind) {
        case Page::Title:
            // The page kinds must follow the order title, sheets, closing, with a title only at
            // the start or after a closing.
            QVERIFY(previous == Page::Other || previous == Page::Closing);
            ++group;
            QCOMPARE(titleYear(page), QString::number(years.value(group)));
            expectedSheet = firstSheets.value(group);
            break;
        case Page::Sheet: {
            QVERIFY(previous == Page::Title || previous == Page::Sheet);
            QCOMPARE(itemStartingWith(page, u"Лист "_s), u"Лист %1"_s.arg(expectedSheet));
            const QString opening = rowAmount(page, openingLabel);
            QVERIFY(!opening.isEmpty());
            if (!previousClosing.isEmpty())
                QCOMPARE(opening, previousClosing);
            previousClosing = rowAmount(page, closingLabel);
            QVERIFY(!previousClosing.isEmpty());
            ++expectedSheet;
            ++printedSheets;
            break;
        }
        case Page::Closing:
            QVERIFY(previous == Page::Sheet);
            QCOMPARE(sheetCount(page), counts.value(group));
            // expectedSheet has already passed the last sheet, so one less is the number the count
            // must begin with, for example 171 for June.
            QVERIFY(counts.value(group).startsWith(QString::number(expectedSheet - 1) + u' '));
            break;
        case Page::Other:
            QFAIL("a page that is not the book's");
        }
        previous = kind;
    }
    // The book must end on a closing page and hold exactly one group per expected year.
    QVERIFY(previous == Page::Closing);
    QCOMPARE(group + 1, years.size());
    QCOMPARE(printedSheets, sheets);
    QCOMPARE(book.sheets, sheets);
}

// A hand-entered opening balance of register 1 on 15 March, 100 above what it closed with the
// day before: the one break, the book still whole, the file as it was.
void TestPeriodBook::handEnteredOpeningBreaksTheRegistersChain()
{
    // Selects the Z-report of register 1 whose shift falls on the given day.
    const QString zOfDay = u"SELECT z.idZ FROM ZOTCHET z INNER JOIN DOVRA d ON d.idDOVRA = z.idDOVRA "
                           "INNER JOIN KKM k ON k.idKKM = z.idKKM WHERE k.nKass = 1 AND "
                           "date(d.DovraDate) = :day"_s;
    const qint32 idZ = station().scalar(zOfDay, {{"day", "2025-03-15"}}).asInteger();
    const qint32 before = station().scalar(zOfDay, {{"day", "2025-03-14"}}).asInteger();
    const Money closed = station().scalar(u"SELECT SumKassReal FROM ZOTCHET WHERE idZ = :z"_s,
                                          {{"z", before}}).asMoney();
    const Money typed = closed + Money::fromDouble(100);
    // Setting NSsit 1 with SumKassNS gives the 15th a hand-entered opening that is 100 above the
    // 14th's closing.
    station().run(u"UPDATE ZOTCHET SET NSsit = 1, SumKassNS = :typed WHERE idZ = :z"_s,
                  {{"typed", QVariant::fromValue(typed)}, {"z", idZ}});
    const QString stored = storedState();

    DocumentContext context = this->context();
    const CashBook book = prepareCashBook(context, {QDate(2025, 3, 1), QDate(2025, 3, 31), 1});
    const QString after = storedState();
    // The mark is undone before any comparison, so a failing check cannot leave it in the shared
    // history.
    station().run(u"UPDATE ZOTCHET SET NSsit = 0, SumKassNS = NULL WHERE idZ = :z"_s, {{"z", idZ}});

    QCOMPARE(after, stored);
    // March still prints all 31 sheets; the break removes none of them.
    QCOMPARE(book.sheets, 31);
    QCOMPARE(book.breaks.size(), 1);
    const ChainBreak &found = book.breaks.first();
    QCOMPARE(found.date, QDate(2025, 3, 15));
    // 15 March is sheet 64: 21 sheets from 11 to 31 January, 28 for February, then 15.
    QCOMPARE(found.sheet, 64);
    QCOMPARE(found.previousClosing, closed);
    QCOMPARE(found.opening, typed);
    QCOMPARE(found.difference(), Money::fromDouble(100));
    // No day is missing here, so missingFrom stays an invalid date.
    QVERIFY(!found.missingFrom.isValid());
    const QString line = chainBreakText(found);
    QVERIFY2(line.startsWith(u"15.03.2025, лист 64: остаток на конец предыдущего листа "_s), qPrintable(line));
    // The character class accepts either decimal point, whatever the locale.
    QVERIFY2(line.contains(QRegularExpression(u"разница 100[.,]00$"_s)), qPrintable(line));
}

// The shift of 10 March taken back from accepted: the next sheet follows the 9th's, the day is
// missing, and the balances do not meet.
void TestPeriodBook::shiftNotAcceptedBreaksTheStationsChain()
{
    const QString shiftOf = u"SELECT idDOVRA FROM DOVRA WHERE date(DovraDate) = :day"_s;
    const qint32 tenth = station().scalar(shiftOf, {{"day", "2025-03-10"}}).asInteger();
    // Sums SumKassReal over all Z-reports of a shift, giving the station's closing for that day.
    auto closingOf = [&](qint32 idDovra) {
        return Money::fromUnits(station().scalar(u"SELECT SUM(SumKassReal) FROM ZOTCHET WHERE idDOVRA = :d"_s,
                                                 {{"d", idDovra}}).asInteger());
    };
    const Money ninthClosed = closingOf(station().scalar(shiftOf, {{"day", "2025-03-09"}}).asInteger());
    const Money tenthClosed = closingOf(tenth);
    // The two closings must differ; otherwise dropping the 10th could not show up as a break.
    QVERIFY(ninthClosed != tenthClosed);
    station().run(u"UPDATE DOVRA SET smLocked = 0 WHERE idDOVRA = :d"_s, {{"d", tenth}});

    DocumentContext context = this->context();
    const CashBook book = prepareCashBook(context, {QDate(2025, 3, 1), QDate(2025, 3, 31), 0});
    station().run(u"UPDATE DOVRA SET smLocked = 1 WHERE idDOVRA = :d"_s, {{"d", tenth}});

    // March prints 30 sheets, since the 10th has no accepted shift.
    QCOMPARE(book.sheets, 30);
    QCOMPARE(book.breaks.size(), 1);
    const ChainBreak &found = book.breaks.first();
    // The break is dated 11 March, the first accepted shift after the gap. It is sheet 59 because
    // January and February take 49 sheets, 1 to 9 March make 58, and the 10th gets no number.
    QCOMPARE(found.date, QDate(2025, 3, 11));
    QCOMPARE(found.sheet, 59); // the accepted shifts are numbered
    QCOMPARE(found.previousClosing, ninthClosed);
    QCOMPARE(found.opening, tenthClosed);
    QCOMPARE(found.missingFrom, QDate(2025, 3, 10));
    QCOMPARE(found.missingTo, QDate(2025, 3, 10));
    QVERIFY(chainBreakText(found).endsWith(u"; нет принятой смены за 10.03.2025"_s));
}

void TestPeriodBook::periodWithoutAcceptedShiftHasNoBook()
{
    DocumentContext context = this->context();
    // The period covers only the still-open last shift, for the whole station.
    const PeriodRequest open{lastShift, lastShift, 0};
    const CashBook book = prepareCashBook(context, open);
    QCOMPARE(book.sheets, 0);
    QVERIFY(book.reports.isEmpty());
    // The journal of register 1 for that day is empty as well.
    QVERIFY(prepareJournalOfPeriod(context, {lastShift, lastShift, 1}).isEmpty());

    MessageRecorder messages;
    showPeriodDocument(context, open, false, nullptr);
    // The recorder must catch exactly one message naming the empty period.
    QCOMPARE(messages.texts(), QStringList{u"Нет принятых смен с 10.01.2026 по 10.01.2026."_s});
}

// March of register 1: the title page with the period, then every Z-report of the month in order
// over as many pages as they take, each page with the column headings.
void TestPeriodBook::journalListsEveryZReportOfTheMonth()
{
    DocumentContext context = this->context();
    const QList<PreparedReport> reports
        = prepareJournalOfPeriod(context, {QDate(2025, 3, 1), QDate(2025, 3, 31), 1});
    // Expects two reports: the title page, then the journal itself.
    QCOMPARE(reports.size(), 2);
    const QString title = pageTexts(reports.first());
    for (const QString &text : {u"Ж У Р Н А Л"_s, u"1 марта"_s, u"31 марта"_s, u"2025"_s})
        QVERIFY2(title.split(u'\n').contains(text), qPrintable(text));

    // The expected days come from the database in the journal's order, ZDate then idZ, formatted
    // as dd.mm.yyyy and joined by blanks, so splitting on a blank gives one date per Z-report.
    const QStringList expected
        = station().scalar(u"SELECT group_concat(day, ' ') FROM (SELECT strftime('%d.%m.%Y', z.ZDate) AS day "
                           "FROM ZOTCHET z INNER JOIN DOVRA d ON d.idDOVRA = z.idDOVRA INNER JOIN KKM k "
                           "ON k.idKKM = z.idKKM WHERE k.nKass = 1 AND date(d.DovraDate) "
                           "BETWEEN '2025-03-01' AND '2025-03-31' ORDER BY z.ZDate, z.idZ)"_s)
              .asString().split(u' ');
    // March has 31 Z-reports for register 1, one per day.
    QCOMPARE(expected.size(), 31);
    const PreparedReport &journal = reports.last();
    QVERIFY(journal.pages.size() >= 2);
    // The pattern is anchored, so only items that are exactly a date count, not longer texts that
    // contain one.
    const QRegularExpression day(u"^\\d\\d\\.\\d\\d\\.\\d{4}$"_s);
    QStringList printed;
    for (const PreparedPage &page : journal.pages) {
        // The column headings must repeat on every journal page, not only on the first.
        for (const QString &heading : {u"Дата (смена)"_s, u"Сдано"_s, u"10, 14"_s})
            QVERIFY2(findItem(page, heading), qPrintable(heading));
        QVERIFY(itemStartingWith(page, u"KKM № "_s).contains(u", Рег. "_s));
        for (const PreparedItem &item : page.items) {
            if (day.match(item.text).hasMatch())
                printed << item.text;
        }
    }
    QCOMPARE(printed, expected);
}

// The export writes the book with its break and says the break on standard error.
void TestPeriodBook::exportWritesTheBookAndListsItsBreaks()
{
    // Selects register 2's Z-report of 3 February, which receives the break.
    const qint32 idZ = station().scalar(
        u"SELECT z.idZ FROM ZOTCHET z INNER JOIN DOVRA d ON d.idDOVRA = z.idDOVRA INNER JOIN KKM k "
        "ON k.idKKM = z.idKKM WHERE k.nKass = 2 AND date(d.DovraDate) = '2025-02-03'"_s).asInteger();
    // The export reads a copy of the file with the break in it: the station's own file stays open
    // here, as the program keeps it.
    QTemporaryDir out;
    const QString copy = out.filePath(u"AZSVELMORAN.mdb"_s);
    // The break is written, copied with VACUUM INTO, then undone at once, so only the copy holds
    // it.
    station().run(u"UPDATE ZOTCHET SET NSsit = 1, SumKassNS = 1 WHERE idZ = :z"_s, {{"z", idZ}});
    station().run(u"VACUUM INTO :copy"_s, {{"copy", copy}});
    station().run(u"UPDATE ZOTCHET SET NSsit = 0, SumKassNS = NULL WHERE idZ = :z"_s, {{"z", idZ}});
    auto run = [&](const QStringList &arguments, const QString &pdf) {
        QProcess process;
        process.start(QStringLiteral(EXPORT_PROGRAM),
                      QStringList{"--db", copy, "--out", out.filePath(pdf)} + arguments);
        // Each run may take up to 120000 ms, two minutes.
        process.waitForFinished(120000);
        return std::tuple{process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
                          QFile::exists(out.filePath(pdf))};
    };
    const auto [bookCode, bookErrors, bookWritten]
        = run({"--doc", "cash-book", "--kassa", "2", "--from", "2025-02-01", "--to", "2025-02-28"},
              u"book.pdf"_s);
    QCOMPARE(bookCode, 0);
    QVERIFY(bookWritten);
    // Only lines starting with the program's prefix count, so other output on standard error is
    // ignored; exactly one break line is expected.
    const QStringList lines = bookErrors.split(u'\n').filter(QRegularExpression(u"^trelvandor-export"_s));
    QCOMPARE(lines.size(), 1);
    // 3 February is sheet 24: 21 sheets in January, then 3.
    QVERIFY2(lines.first().startsWith(u"trelvandor-export: разрыв: 03.02.2025, лист 24: "_s),
             qPrintable(bookErrors));

    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {out.filePath(u"book.pdf"_s), u"-"_s});
    QVERIFY(pdftotext.waitForFinished());
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // February's sheets run from 22 on 1 February to 49 on 28 February, and the closing count
    // repeats 49 in words.
    for (const QString &printed : {u"КАССОВАЯ КНИГА"_s, u"Лист 22"_s, u"Лист 49"_s, u"49 (сорок девять)"_s})
        QVERIFY2(text.contains(printed), qPrintable(printed));

    const auto [journalCode, journalErrors, journalWritten]
        = run({"--doc", "km4-journal", "--kassa", "1", "--from", "2025-02-01", "--to", "2025-02-28"},
              u"journal.pdf"_s);
    QCOMPARE(journalCode, 0);
    // Register 1's journal of the same month must print no prefixed line, even though the copy
    // holds register 2's break.
    QVERIFY2(!journalErrors.contains(u"trelvandor-export"_s), qPrintable(journalErrors));
    QVERIFY(journalWritten);

    const auto [emptyCode, emptyErrors, emptyWritten]
        = run({"--doc", "cash-book", "--from", "2030-01-01", "--to", "2030-01-31"}, u"empty.pdf"_s);
    // 2030 has no shifts: the program exits with 1, reports the empty period and writes no file.
    QCOMPARE(emptyCode, 1);
    QVERIFY2(emptyErrors.contains(u"Нет принятых смен с 01.01.2030 по 31.01.2030."_s), qPrintable(emptyErrors));
    QVERIFY(!emptyWritten);
}

// The menu item asks for the period (the calendar year of the last accepted shift up to it), then
// shows the chain check with its break, then the book's preview.
void TestPeriodBook::menuItemAsksThenChecksThenPreviews()
{
    QAction *item = nullptr;
    for (QAction *menu : station().main->menuBar()->actions()) {
        if (menu->text() == u"ЗА ПЕРИОД"_s)
            item = menu->menu()->actions().value(0);
    }
    QVERIFY(item);
    const qint32 tenth = station().scalar(u"SELECT idDOVRA FROM DOVRA WHERE date(DovraDate) = '2025-03-10'"_s)
                             .asInteger();
    station().run(u"UPDATE DOVRA SET smLocked = 0 WHERE idDOVRA = :d"_s, {{"d", tenth}});

    PeriodRequest offered;
    int breaks = -1;
    int pages = -1;
    // Each WhenShown handler answers one window as it appears. The question records its offer and
    // then asks for March, the chain check counts its rows, and the preview counts its pages and
    // is rejected, so trigger returns.
    WhenShown<TfPeriodDocuments> ask([&](TfPeriodDocuments *question) {
        offered = question->request();
        question->fromEdit->setDate(QDate(2025, 3, 1));
        question->toEdit->setDate(QDate(2025, 3, 31));
        question->accept();
    });
    WhenShown<TfChainCheck> check([&](TfChainCheck *window) {
        breaks = window->breaks->rowCount();
        window->accept();
    });
    WhenShown<QPrintPreviewDialog> look([&](QPrintPreviewDialog *preview) {
        pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
        preview->reject();
    });
    item->trigger();
    station().run(u"UPDATE DOVRA SET smLocked = 1 WHERE idDOVRA = :d"_s, {{"d", tenth}});

    // The offer runs from 1 January of the last accepted shift's year up to that shift, 9 January
    // 2026, for the whole station.
    QCOMPARE(offered.from, QDate(2026, 1, 1));
    QCOMPARE(offered.to, QDate(2026, 1, 9));
    QCOMPARE(offered.kassa, 0);
    QCOMPARE(breaks, 1);
    // The preview has one title page, 30 sheets for March without the 10th, and one closing page.
    QCOMPARE(pages, 1 + 30 + 1);
}

// The journal is a register's, and a period ends after it starts.
void TestPeriodBook::questionRefusesWhatCannotBeShown()
{
    TfPeriodDocuments question(defaultPeriod(dm()), stationRegisters(dm()));
    // The default request is not a journal, and OK starts out enabled.
    QVERIFY(!question.journal());
    QVERIFY(question.okButton->isEnabled());
    question.documentBox->setCurrentIndex(1);
    // The journal at index 1 with the station still chosen disables OK.
    QVERIFY(!question.okButton->isEnabled());
    question.kindBox->setCurrentIndex(2);
    // kindBox index 2 selects register 2, which enables OK again.
    QVERIFY(question.okButton->isEnabled());
    QCOMPARE(question.request().kassa, 2);
    QVERIFY(question.journal());
    question.fromEdit->setDate(QDate(2026, 2, 1));
    // A start of 1 February 2026 lies after the period's end, so OK is disabled.
    QVERIFY(!question.okButton->isEnabled());
}

void TestPeriodBook::chainCheckWindowListsTheBreaks()
{
    CashBook book;
    book.sheets = 31;
    // The fields run in order: date, sheet, previous closing, opening, then the missing days from
    // and to.
    book.breaks = {{QDate(2025, 3, 11), 59, Money::fromDouble(1500), Money::fromDouble(1750.5),
                    QDate(2025, 3, 10), QDate(2025, 3, 10)}};
    TfChainCheck check(book);
    QCOMPARE(check.breaks->rowCount(), 1);
    QStringList cells;
    for (int column = 0; column < check.breaks->columnCount(); ++column)
        cells << check.breaks->item(0, column)->text();
    QCOMPARE(cells.mid(0, 2), (QStringList{u"11.03.2025"_s, u"59"_s}));
    QCOMPARE(cells.value(5), u"10.03.2025"_s);
    // Blanks are removed and a comma becomes a point, so the amounts compare under any locale's
    // grouping and decimal point.
    for (int column : {2, 3, 4})
        cells[column].remove(QRegularExpression(u"\\s"_s)).replace(u',', u'.');
    // The difference column shows 1750.50 - 1500.00 = 250.50.
    QCOMPARE(cells.mid(2, 3), (QStringList{u"1500.00"_s, u"1750.50"_s, u"250.50"_s}));
    QVERIFY(check.summary->text().contains(u"Разрывов: 1"_s));
}

QTEST_MAIN(TestPeriodBook)
#include "tst_periodbook.moc"
