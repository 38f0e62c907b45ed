/*
 * Checks the cash-book sheets (register, shift-wide, blank, and title and closing pages) against
 * hand-traced amounts, item positions and reference dumps. TwoRegisterShift builds a shift whose
 * first register has a correction act and whose second has a typed opening balance. Its prepare()
 * goes through a context whose recomputeBalances hook makes the main window recompute and store
 * closing balances while a sheet is prepared. The helpers find a cell by taking the column from a
 * heading's left edge and the row from an anchor text's top edge. They then compare the cell
 * against amounts written with a point, converted to the system locale's decimal separator.
 */
#include "support/golden.h"
#include "support/preparedpages.h"
#include "support/shiftfixture.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Texts the form prints in its first column, spacing included; cellText uses them as row anchors,
// so a change in the form's wording or padding makes every lookup return the "<no line>" marker.
const QString opening = QStringLiteral("Остаток на начало дня    ");
const QString revenue = QStringLiteral("50.02");
const QString deposit = QStringLiteral("  внос в ККМ  ");
const QString withdrawal = QStringLiteral("  вынос из ККМ    ");
const QString encashment = QStringLiteral("57.02");
const QString dayTotal = QStringLiteral("Итого за день");
const QString closing = QStringLiteral("Остаток на конец дня");
const QString wages = QStringLiteral("в том числе на заработную плату, выплаты социального "
                                     "характера и стипендии");
// Column headings; their left edges give the receipt and payment columns in cellText.
const QString receiptsHeading = QStringLiteral("Приход руб.коп.");
const QString paymentsHeading = QStringLiteral("Расход руб.коп.");
const QString station = QStringLiteral("Череповецкий филиал  филиал, АЗС № 17");

QDateTime at(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A shift of two registers after an accepted one. Register 1 closes the shift past midnight
// with a correction act; its previous Z-report had none. Register 2 has a hand-entered opening
// balance, which the shift-wide sheet must not count.
class TwoRegisterShift
{
public:
    TwoRegisterShift()
    {
        // Previous shift: register 1 ends with 2 000 in cash (10 000 − 8 000) and register 2 with
        // 1 500; these SumKassReal values are what the current sheets open with.
        const qint32 previous = fixture.addShift(QDate(2015, 8, 23), QStringLiteral("124"), 1, 0, true);
        fixture.addZReport(previous, 1, {{"NZ", 124}, {"ZDate", at(2015, 8, 23, 23, 50)},
                                         {"NalProd", 10000.0}, {"INKASS", 8000.0},
                                         {"SumKass", 2000.0}, {"SumKassReal", 2000.0},
                                         {"NarPROD", 500000.0}});
        fixture.addZReport(previous, 2, {{"NZ", 39}, {"ZDate", at(2015, 8, 23, 23, 55)},
                                         {"NalProd", 1500.0}, {"SumKass", 1500.0},
                                         {"SumKassReal", 1500.0}});

        shift = fixture.addShift(QDate(2015, 8, 24), QStringLiteral("125"), 2, 3);
        // Register 1's Z-report is dated after midnight and has no SumKassReal, so its closing
        // balance exists only once recomputeBalances has run; its id is kept for the check on
        // ZOTCHET.
        register1 = fixture.addZReport(shift, 1, {{"NZ", 125}, {"ZDate", at(2015, 8, 25, 0, 30)},
                                                  {"NalProd", 15234.5}, {"NalVozvrat", 234.5},
                                                  {"KredProd", 5000.0}, {"KredStorno", 100.0},
                                                  {"VNOS", 1000.0}, {"VINOS", 500.0},
                                                  {"INKASS", 12000.0}, {"SumKass", 5500.0},
                                                  {"NarPROD", 520000.0}});
        // Corrections applied on top of the Z-report: cash sold as non-cash and back, their
        // refunds, and encashment, deposit and withdrawal adjustments.
        fixture.addAct(register1, {{"NAkt", "7"}, {"nalKakBnal", 300.0}, {"BnalKakNal", 100.0},
                                   {"vNalKakBnal", 50.0}, {"vBnalKakNal", 20.0},
                                   {"korrInkass", 500.0}, {"korrVnos", 200.0}, {"korrVinos", 100.0}});
        // nssit with SumKassNS 9 999 is the hand-typed opening balance; the shift sheet must open
        // with 1 500 from the previous Z-report instead.
        fixture.addZReport(shift, 2, {{"NZ", 40}, {"ZDate", at(2015, 8, 24, 23, 40)},
                                      {"NalProd", 3000.0}, {"NalVozvrat", 0.0}, {"VNOS", 0.0},
                                      {"VINOS", 0.0}, {"INKASS", 2000.0}, {"SumKass", 2500.0},
                                      {"nssit", true}, {"SumKassNS", 9999.0}});
    }

    // The main window's context: the balances are recomputed as its updateRealSum does.
    DocumentContext context(int kassa)
    {
        DocumentContext context = fixture.context(shift, kassa);
        // The lambda captures this, so a context must not outlive its TwoRegisterShift; curIdDovra
        // is set first so updateRealSum recomputes this shift and not whatever the main window
        // last held.
        context.recomputeBalances = [this] {
            fixture.station.main->curIdDovra = shift;
            fixture.station.main->updateRealSum();
        };
        return context;
    }

    // Register 1 by default; each call builds a fresh context, so its recompute hook runs again on
    // every preparation.
    PreparedReport prepare(const QString &name, int kassa = 1)
    {
        DocumentContext context = this->context(kassa);
        return fixture.prepare(name, context);
    }

    ShiftFixture fixture;
    // The current shift's id; both Z-reports above belong to it.
    qint32 shift = 0;
    // The id of register 1's current Z-report, used to read its stored SumKassReal directly.
    qint32 register1 = 0;
};

double amountOf(QString text)
{
    bool ok = false;
    const double value = text.remove(u' ').replace(QLocale::system().decimalPoint(), u"."_s).toDouble(&ok);
    if (!ok)
        qWarning("not an amount: %s", qPrintable(text));
    return value;
}

// The text of the table's line that anchor names, in the column under heading.
QString cellText(const PreparedPage &page, const QString &anchor, const QString &heading)
{
    // The cell is the item sharing the heading's left edge and the anchor's top edge. Marker
    // strings stand in for a missing cell so a QCOMPARE failure shows which line was not found.
    const PreparedItem *line = findItem(page, anchor);
    const PreparedItem *column = findItem(page, heading);
    if (!line || !column)
        return QStringLiteral("<no line %1>").arg(anchor);
    for (const PreparedItem &item : page.items) {
        if (qFuzzyCompare(item.rect.left(), column->rect.left())
            && qFuzzyCompare(item.rect.top(), line->rect.top()))
            return item.text;
    }
    return QStringLiteral("<no cell>");
}

QString receipt(const PreparedPage &page, const QString &anchor)
{
    return cellText(page, anchor, receiptsHeading);
}

QString payment(const PreparedPage &page, const QString &anchor)
{
    return cellText(page, anchor, paymentsHeading);
}

// An amount as the form prints it, written here with a point: "15 170.00".
QString printed(QString amount)
{
    // With a comma locale, "15 170.00" becomes "15 170,00"; with a point locale the text is
    // unchanged.
    return amount.replace(u'.', QLocale::system().decimalPoint());
}

} // namespace

class TestCashBook : public QObject
{
    Q_OBJECT

private slots:
    void registerSheetBalancesAfterTheAct();
    void correctiveEncashmentLeavesTheExpenseOrder();
    void aShiftWithoutDepositsCarriesItsBalance();
    void shiftSheetSumsTheRegisters();
    void blankPrintsOnlyRequisitesAndTheLastRegister();
    void titlePages();
    void pagesMatchTheirReference_data();
    void pagesMatchTheirReference();
};

void TestCashBook::registerSheetBalancesAfterTheAct()
{
    TwoRegisterShift shift;
    // Nothing is stored before the sheet is prepared; the closing balance checked below can only
    // come from preparing it.
    QVERIFY(shift.fixture.station
                .scalar("SELECT SumKassReal FROM ZOTCHET WHERE idZ = :z", {{"z", shift.register1}})
                .isNull());
    const PreparedReport report = shift.prepare(QStringLiteral("ko4"));
    QCOMPARE(report.pages.size(), 1);
    const PreparedPage &page = report.pages.first();

    // Revenue after the act: 15 000 + (300 − 100) − (50 − 20); deposit, withdrawal and
    // encashment less their corrections.
    QCOMPARE(receipt(page, opening), printed(u"2 000.00"_s));
    QCOMPARE(payment(page, opening), u"х"_s);
    QCOMPARE(receipt(page, revenue), printed(u"15 170.00"_s));
    // That is 1 000 − 200, 500 − 100 and 12 000 − 500.
    QCOMPARE(receipt(page, deposit), printed(u"800.00"_s));
    QCOMPARE(payment(page, withdrawal), printed(u"400.00"_s));
    QCOMPARE(payment(page, encashment), printed(u"11 500.00"_s));
    // Receipts 15 170 + 800; payments 400 + 11 500.
    QCOMPARE(receipt(page, dayTotal), printed(u"15 970.00"_s));
    QCOMPARE(payment(page, dayTotal), printed(u"11 900.00"_s));
    QCOMPARE(payment(page, closing), u"х"_s);
    QCOMPARE(payment(page, wages), u"х"_s);

    // The closing balance is the one just stored, and the sheet balances.
    const double closingBalance = amountOf(receipt(page, closing));
    // 2 000 + 15 970 − 11 900 = 6 070, the value updateRealSum stored for register 1.
    QCOMPARE(closingBalance, 6070.0);
    QCOMPARE(amountOf(receipt(page, opening)) + amountOf(receipt(page, dayTotal))
                 - amountOf(payment(page, dayTotal)),
             closingBalance);

    // Dated by register 1's Z-report (25.08, 00:30), not by the shift's own date.
    QVERIFY(findItem(page, u"КАССА ЗА 25.08.2015"_s));
    QVERIFY(findItem(page, u"П.Н. Григорьев"_s));
    QVERIFY(findItem(page, u"Т.И. Павлова"_s));
    const PreparedItem *note = findItem(
        page, u"Примечание: корректирующая инкассация отражается в строке \"вынос\""_s);
    QVERIFY(note);

    // Both count lines say "один" and dash out the rest of their cell.
    int counts = 0;
    for (const PreparedItem &item : page.items) {
        if (item.text.startsWith(u"один-"_s)) {
            ++counts;
            // mid(4) skips the four letters of "один", so everything after it must be dashes.
            QCOMPARE(item.text.mid(4), QString(item.text.size() - 4, u'-'));
            QVERIFY(item.text.size() > 30);
        }
    }
    QCOMPARE(counts, 2);

    // The bottom line: the station and the register's numbers, below everything else.
    for (const QString &part : {station, u"KKM"_s, u"00112233"_s, u"Рег.№"_s, u"1473920"_s}) {
        const PreparedItem *item = findItem(page, part);
        QVERIFY2(item, qPrintable(part));
        // Every part of the bottom line sits at the same bottom, 287, well below the note.
        QVERIFY(item->rect.bottom() > note->rect.bottom() + 50);
        QCOMPARE(item->rect.bottom(), 287.0);
    }
}

void TestCashBook::correctiveEncashmentLeavesTheExpenseOrder()
{
    ShiftFixture fixture;
    // A single-register shift whose only correction is an encashment of 2 000.
    const qint32 shift = fixture.addShift(QDate(2015, 8, 24), QStringLiteral("125"), 2);
    const qint32 idZ = fixture.addZReport(shift, 1, {{"NZ", 125}, {"ZDate", at(2015, 8, 24, 22, 0)},
                                                     {"NalProd", 102500.0}, {"VINOS", 300.0},
                                                     {"INKASS", 102000.0}});
    fixture.addAct(idZ, {{"NAkt", "1"}, {"korrInkass", 2000.0}});
    DocumentContext context = fixture.context(shift, 1);
    const PreparedPage page = fixture.prepare(QStringLiteral("ko4"), context).pages.first();
    // 102 000 − 2 000; the correction does not move into the withdrawal line, which stays at the
    // Z-report's 300.
    QCOMPARE(payment(page, encashment), printed(u"100 000.00"_s));
    QCOMPARE(payment(page, withdrawal), printed(u"300.00"_s));
    // 100 000 + 300.
    QCOMPARE(payment(page, dayTotal), printed(u"100 300.00"_s));
}

// A register's first shift after its base row, typed without deposit, withdrawal or refunds
// (their columns null): its sheet opens with 0.00 and closes with the balance it stores, and the
// next shift's sheet opens with that.
void TestCashBook::aShiftWithoutDepositsCarriesItsBalance()
{
    ShiftFixture fixture;
    // The same recompute hook as TwoRegisterShift::context, so each sheet stores the closing
    // balance the next one opens with.
    const auto sheetOf = [&fixture](qint32 shift) {
        DocumentContext context = fixture.context(shift, 1);
        context.recomputeBalances = [&fixture, shift] {
            fixture.station.main->curIdDovra = shift;
            fixture.station.main->updateRealSum();
        };
        return fixture.prepare(QStringLiteral("ko4"), context).pages.first();
    };

    // No earlier shift exists for this register, so there is no previous balance to open with.
    const qint32 first = fixture.addShift(QDate(2015, 8, 23), QStringLiteral("124"), 1);
    fixture.addZReport(first, 1, {{"NZ", 1}, {"ZDate", at(2015, 8, 23, 22, 0)}, {"NalProd", 10000.0},
                                  {"INKASS", 8000.0}, {"SumKass", 2000.0}});
    const PreparedPage firstSheet = sheetOf(first);
    QCOMPARE(receipt(firstSheet, opening), printed(u"0.00"_s));
    // 0 + 10 000 − 8 000.
    QCOMPARE(receipt(firstSheet, closing), printed(u"2 000.00"_s));

    const qint32 second = fixture.addShift(QDate(2015, 8, 24), QStringLiteral("125"), 1);
    fixture.addZReport(second, 1, {{"NZ", 2}, {"ZDate", at(2015, 8, 24, 22, 0)}, {"NalProd", 500.0},
                                   {"SumKass", 2500.0}});
    const PreparedPage secondSheet = sheetOf(second);
    // The first sheet's stored closing balance carried forward.
    QCOMPARE(receipt(secondSheet, opening), printed(u"2 000.00"_s));
    // 2 000 + 500, with no encashment.
    QCOMPARE(receipt(secondSheet, closing), printed(u"2 500.00"_s));
}

void TestCashBook::shiftSheetSumsTheRegisters()
{
    TwoRegisterShift shift;
    const PreparedReport report = shift.prepare(QStringLiteral("ko4-shift"));
    QCOMPARE(report.pages.size(), 1);
    const PreparedPage &page = report.pages.first();

    // The registers' previous closing balances, not register 2's typed 9 999.
    QCOMPARE(receipt(page, opening), printed(u"3 500.00"_s));
    // Register 1's 15 170 plus register 2's 3 000; the day's receipts add register 1's 800
    // deposit.
    QCOMPARE(receipt(page, revenue), printed(u"18 170.00"_s));
    QCOMPARE(receipt(page, dayTotal), printed(u"18 970.00"_s));
    // 11 500 + 2 000; the payment total adds register 1's 400 withdrawal.
    QCOMPARE(payment(page, encashment), printed(u"13 500.00"_s));
    QCOMPARE(payment(page, dayTotal), printed(u"13 900.00"_s));
    // Both closing balances were recomputed: 6 070 and 1 500 + 3 000 − 2 000.
    QCOMPARE(receipt(page, closing), printed(u"8 570.00"_s));
    QCOMPARE(amountOf(receipt(page, opening)) + amountOf(receipt(page, dayTotal))
                 - amountOf(payment(page, dayTotal)),
             amountOf(receipt(page, closing)));

    // Dated by the shift's earliest Z-report; no counts, no note, no register numbers.
    QVERIFY(findItem(page, u"КАССА ЗА 24.08.2015"_s));
    QVERIFY(findItem(page, u"П.Н. Григорьев"_s));
    QVERIFY(findItem(page, station));
    const QString texts = pageTexts(report);
    for (const QString &absent : {u"один"_s, u"Примечание"_s, u"KKM"_s, u"00112233"_s})
        QVERIFY2(!texts.contains(absent), qPrintable(absent));
}

void TestCashBook::blankPrintsOnlyRequisitesAndTheLastRegister()
{
    TwoRegisterShift shift;

    // Right after start no document has opened a Z-report: no register numbers.
    const PreparedReport fresh = shift.prepare(QStringLiteral("ko4-blank"));
    QCOMPARE(fresh.pages.size(), 1);
    const PreparedPage &page = fresh.pages.first();
    QVERIFY(findItem(page, u"КАССА ЗА "_s));
    QVERIFY(findItem(page, u"Т.И. Павлова"_s));
    QVERIFY(findItem(page, station));
    QVERIFY(findItem(page, u"KKM"_s));
    // The blank leaves every amount cell empty.
    for (const QString &line : {opening, revenue, deposit, withdrawal, encashment, dayTotal, closing})
        QVERIFY2(receipt(page, line).isEmpty(), qPrintable(line));
    for (const QString &line : {revenue, deposit, withdrawal, encashment, dayTotal})
        QVERIFY2(payment(page, line).isEmpty(), qPrintable(line));
    // Cells the form crosses out carry the mark even on the blank.
    for (const QString &line : {opening, closing, wages})
        QCOMPARE(payment(page, line), u"x"_s);
    const QString texts = pageTexts(fresh);
    for (const QString &absent : {u"П.Н. Григорьев"_s, u"один"_s, u"Примечание"_s, u"00112233"_s})
        QVERIFY2(!texts.contains(absent), qPrintable(absent));

    // After a document of register 2, that register's numbers.
    shift.prepare(QStringLiteral("ko4"), 2);
    // Prepared for the default register 1, yet it shows register 2's numbers.
    const PreparedPage after = shift.prepare(QStringLiteral("ko4-blank")).pages.first();
    QVERIFY(findItem(after, u"00112245"_s));
    QVERIFY(findItem(after, u"1473921"_s));
}

void TestCashBook::titlePages()
{
    TwoRegisterShift shift;
    const PreparedReport first = shift.prepare(QStringLiteral("ko4-title1"));
    QCOMPARE(first.pages.size(), 1);
    // Both title pages are checked for landscape orientation, unlike the sheets.
    QCOMPARE(first.page.orientation, QPageLayout::Landscape);
    const PreparedPage &cover = first.pages.first();
    for (const QString &text : {u"Унифицированная форма № КО-4"_s, u"России от 18.08.98 № 88"_s,
                                u"0310004"_s, u"41782315"_s, u"ООО \"Велморан-Нефтепродукт\""_s,
                                station, u"КАССОВАЯ КНИГА"_s})
        QVERIFY2(findItem(cover, text), qPrintable(text));
    QVERIFY(findItem(cover, u"КАССОВАЯ КНИГА"_s)->style.font.bold);

    const PreparedReport last = shift.prepare(QStringLiteral("ko4-title2"));
    QCOMPARE(last.page.orientation, QPageLayout::Landscape);
    const PreparedPage &back = last.pages.first();
    const PreparedItem *position = findItem(back, u"Директор филиала"_s);
    const PreparedItem *head = findItem(back, u"Лебедев А.В."_s);
    const PreparedItem *chief = findItem(back, u"Морозова Е.Н."_s);
    QVERIFY(position && head && chief);
    // The two names and their signatures stand one under the other.
    QCOMPARE(chief->rect.left(), head->rect.left());
    QVERIFY(chief->rect.top() > head->rect.bottom());
}

void TestCashBook::pagesMatchTheirReference_data()
{
    // Each row names a document and its reference dump, name + ".txt", under GOLDEN_DIR.
    QTest::addColumn<QString>("name");
    QTest::newRow("register") << u"ko4"_s;
    QTest::newRow("shift") << u"ko4-shift"_s;
    QTest::newRow("blank") << u"ko4-blank"_s;
    QTest::newRow("title page") << u"ko4-title1"_s;
    QTest::newRow("closing page") << u"ko4-title2"_s;
}

void TestCashBook::pagesMatchTheirReference()
{
    QFETCH(QString, name);
    TwoRegisterShift shift;
    shift.prepare(QStringLiteral("ko4"), 2); // the blank shows the register opened last
    // goldenMismatch returns an empty string when the dump equals the reference file and a
    // description of the difference otherwise.
    const QString mismatch = goldenMismatch(QStringLiteral(GOLDEN_DIR), name + u".txt"_s,
                                            dumpReport(shift.prepare(name)));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

QTEST_MAIN(TestCashBook)
#include "tst_cashbook.moc"
