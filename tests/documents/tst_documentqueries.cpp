/*
 * Checks the station data module's SQL queries against rows that each test writes itself. A fresh
 * Documents object builds a demo station, inserts shifts, Z-reports and correction acts through
 * parameterised inserts, then reopens one named query with a parameter and compares its current
 * row. The mismatches helper collects every differing column into one message, so each QCOMPARE
 * against an empty QString prints all failures at once. Amounts are written and compared as Money
 * made from doubles, so expected figures are plain ruble values. Each test builds its own
 * Documents, and tests reopen a query after their inserts before reading it.
 */
#include "support/station.h"

#include "platform/data/money.h"

#include <QTest>

namespace {

// Expected values of columns of the current row: a double is an amount in rubles that must read
// as money, an invalid value expects null, anything else compares as text.
using Expected = QList<std::pair<QString, QVariant>>;

// Builds one "name is X, expected Y" entry per failing column, joins them with "; " and returns an
// empty string when all match. A double passes only against a non-null Money column equal to
// Money::fromDouble of it, so 0.0 fails against a null or integer column. An invalid QVariant
// expects null, and anything else compares asString, so the int 20 matches the text "20".
QString mismatches(const Dataset &rows, const Expected &expected)
{
    QStringList wrong;
    // Only the dataset's current row is read, so callers position the cursor first.
    for (const auto &[name, want] : expected) {
        const Field field = rows.field(name);
        bool ok = false;
        if (!want.isValid())
            ok = field.isNull();
        else if (want.typeId() == QMetaType::Double)
            ok = field.kind() == ColumnKind::Money && !field.isNull()
                 && field.asMoney() == Money::fromDouble(want.toDouble());
        else
            ok = !field.isNull() && field.asString() == want.toString();
        // The actual value is printed with the field's own text form, so a Money mismatch shows
        // that formatting next to the expected double's toString.
        if (!ok)
            wrong << QStringLiteral("%1 is %2, expected %3")
                         .arg(name, field.isNull() ? QStringLiteral("null") : field.asString(),
                              want.isValid() ? want.toString() : QStringLiteral("null"));
    }
    return wrong.join(QStringLiteral("; "));
}

// Closes the query, sets the named parameter and opens it again, so it is rerun over rows inserted
// since it was last opened. Returning the query lets the call feed mismatches, column or a
// QCOMPARE directly.
Query &reopen(Query &query, const QString &parameter, const QVariant &value)
{
    query.close();
    query.setParam(parameter, value);
    query.open();
    return query;
}

// Collects one integer column over all rows from the first. It leaves the cursor at eof, so
// callers call first() or moveTo before reading a single row afterwards.
QList<qint32> column(Dataset &rows, const QString &name)
{
    QList<qint32> values;
    for (rows.first(); !rows.eof(); rows.next())
        values << rows.field(name).asInteger();
    return values;
}

// The demo station after its first start: registers 1 (nKass 1, ШТРИХ-ФР-К), 2 and 3
// (nKass 3, ПРИМ-08ТК) with their base rows, operators 1 «Белова Светлана Андреевна» and
// 2 «Григорьев Павел Николаевич»; shifts, Z-reports and acts are added by statement.
class Documents
{
public:
    // Activating the main form opens the data module's queries; the first test expects them open
    // and still empty before any row is added.
    Documents() { station.main->FormActivate(); }

    // Gives tests the data module that owns the queries under test; it belongs to station.
    TfDM &dm() { return *station.dm; }

    // Doubles go in as money.
    qint32 insert(const QString &table, const QVariantHash &values)
    {
        // Each value is copied, with doubles turned into Money so amount columns get the type the
        // queries read back as money.
        QVariantHash params;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            params.insert(it.key(), it->typeId() == QMetaType::Double
                                        ? QVariant::fromValue(Money::fromDouble(it->toDouble()))
                                        : *it);
        // One key list serves both the column list and the placeholders, so QHash's key order
        // never matters: keys NZ and ZDOC give "insert into ZOTCHET (NZ, ZDOC) values (:NZ,
        // :ZDOC)".
        const QStringList columns = values.keys();
        station.run(QStringLiteral("insert into %1 (%2) values (:%3)")
                        .arg(table, columns.join(", "), columns.join(", :")),
                    params);
        // The largest rowid is taken as the new row's id; tests pass it on as idDovra, idz or an
        // operator id.
        return station.scalar("select max(rowid) from " + table).asInteger();
    }

    qint32 addShift(const QString &date, int idOperator = 1)
    {
        // Every shift gets the same DovraNBUKTS; the operator defaults to 1, and only the journal
        // test sets 2.
        return insert("DOVRA", {{"DovraDate", date}, {"DovraNBUKTS", "7001"}, {"idOperator", idOperator}});
    }

    // zdate empty: not dated.
    qint32 addZ(int idKKM, qint32 idDovra, const QString &zdate, QVariantHash figures = {})
    {
        // figures is taken by value, so shared hashes such as exampleZ stay unchanged between
        // calls.
        figures.insert("idKKM", idKKM);
        figures.insert("idDOVRA", idDovra);
        // Leaving ZDate out of the insert keeps the column null, which the VAT row "undated:
        // today's rate" relies on.
        if (!zdate.isEmpty())
            figures.insert("ZDate", zdate);
        return insert("ZOTCHET", figures);
    }

    void addAct(qint32 idz, QVariantHash figures)
    {
        // The act is tied to its Z-report only through idZ.
        figures.insert("idZ", idz);
        insert("zkorr", figures);
    }

    // Runs the raw SQL and scalar lookups used by insert and holds the data module and main form.
    Station station;
};

// The correction-act example: cash sales rung up as card ones and card refunds paid as cash.
const QVariantHash exampleZ = {{"NZ", 125}, {"ZDOC", "0457"}, {"NalProd", 5000.0},
                               {"NalVozvrat", 200.0}, {"KredProd", 3000.0}, {"KredStorno", 100.0},
                               {"VNOS", 500.0}, {"VINOS", 50.0}, {"INKASS", 102000.0},
                               {"SumKass", 1250.0}, {"NarPROD", 108000.0}, {"SumKassReal", 1250.0}};
// Against exampleZ, the tests expect nalKakBnal 100 and vBnalKakNal 10 to move 110 from card to
// cash revenue. They expect korrInkass, korrVinos and korrVnos to lower the raw INKASS, VINOS and
// VNOS.
const QVariantHash exampleAct = {{"NAkt", "3"}, {"nalKakBnal", 100.0}, {"vBnalKakNal", 10.0},
                                 {"korrInkass", 2000.0}, {"korrVinos", 30.0}, {"korrVnos", 40.0}};

} // namespace

// Each slot checks one query or one group of computed columns; a data-driven slot pairs with a
// _data method whose columns it fetches.
class TestDocumentQueries : public QObject
{
    Q_OBJECT

private slots:
    // Before any Z-report, the filial query holds the single station row and the per-report
    // queries are open but empty. The KM7 sum query still yields one row whose sums are null, as
    // an aggregate over no rows does.
    void theStartOpensTheQueriesOfNoZReport()
    {
        Documents d;
        QCOMPARE(d.dm().adoqFILIAL.recordCount(), 1);
        QVERIFY(d.dm().adoqZActive.isOpen() && d.dm().adoqZActive.isEmpty());
        QVERIFY(d.dm().adoqKM7.isOpen() && d.dm().adoqKM7.isEmpty());
        QCOMPARE(d.dm().adoqKM7Sum.recordCount(), 1);
        QCOMPARE(mismatches(d.dm().adoqKM7Sum, {{"sviruchka", {}}, {"sVOZVRAT", {}}}), QString());
    }

    void aZReportWithoutAct()
    {
        Documents d;
        // ZDay and ZTimeEnd are read back from this ZDate in day.month.year and hour:minute form.
        const qint32 idz = d.addZ(1, d.addShift("2018-06-15"), "2018-06-15 20:10:00", exampleZ);
        Query &z = reopen(d.dm().adoqZActive, "idz", idz);
        QCOMPARE(z.recordCount(), 1);
        // Derived figures trace from exampleZ. ProdSum 8000 = NalProd 5000 + KredProd 3000,
        // SumVozvrat 300 = 200 + 100, NalViruchka 4800 = 5000 − 200, KredViruchka 2900 = 3000 −
        // 100. NarPRODpred 100000 = NarPROD 108000 − 8000, NalPrihod 5300 = 4800 + VNOS 500 and
        // NalRashod 102050 = INKASS 102000 + VINOS 50. With no act, raw act columns such as NAkt
        // stay null while their s-sums read 0, and each real figure equals the raw one.
        QCOMPARE(mismatches(z, {{"idZ", idz}, {"NZ", 125}, {"ZDOC", "0457"},
                                {"ZDay", "15.06.2018"}, {"ZTimeEnd", "20:10"},
                                {"NalProd", 5000.0}, {"NalVozvrat", 200.0}, {"KredProd", 3000.0},
                                {"KredStorno", 100.0}, {"VNOS", 500.0}, {"VINOS", 50.0},
                                {"INKASS", 102000.0}, {"SumKass", 1250.0}, {"NarPROD", 108000.0},
                                {"ProdSum", 8000.0}, {"SumProd", 8000.0}, {"SumVozvrat", 300.0},
                                {"NalViruchka", 4800.0}, {"KredViruchka", 2900.0},
                                {"NarPRODpred", 100000.0}, {"NalPrihod", 5300.0},
                                {"NalRashod", 102050.0}, {"nproizv", "00112233"},
                                {"nreg", "1473920"}, {"nKass", 1}, {"KKMNazv", "ШТРИХ-ФР-К"},
                                {"korrInkass", {}}, {"NAkt", {}}, {"nal", 0.0},
                                {"snalkakbnal", 0.0}, {"sbnalkaknal", 0.0}, {"svnalkakbnal", 0.0},
                                {"svbnalkaknal", 0.0}, {"skorrinkass", 0.0}, {"skorrvinos", 0.0},
                                {"skorrvnos", 0.0}, {"srealinkass", 102000.0}, {"srealvinos", 50.0},
                                {"srealvnos", 500.0}, {"dNalViruchka", 0.0}, {"dBNalViruchka", 0.0},
                                {"realNalViruchka", 4800.0}, {"realBNalViruchka", 2900.0},
                                {"realNalPrihod", 5300.0}, {"realNalRashod", 102050.0},
                                {"realsumkass", 1250.0}, {"NalViruchkaRub", 4800.0},
                                {"NalViruchkaCop", 0.0}, {"NalViruchkaNDSKop", 20}}),
                 QString());
        QCOMPARE(z.field("NalViruchkaNDSRub").value(), QVariant(732.0)); // 4800 × 18 / 118 = 732.20

        // No act was added, so the act query for this Z-report has no rows.
        QVERIFY(reopen(d.dm().adoqKAkt, "idz", idz).isEmpty());
    }

    void theActCorrectsRevenueAndCashMovement()
    {
        Documents d;
        const qint32 idDovra = d.addShift("2018-06-15");
        const qint32 idz = d.addZ(1, idDovra, "2018-06-15 20:10:00", exampleZ);
        d.addAct(idz, exampleAct);

        // dNalViruchka 110 = nalKakBnal 100 + vBnalKakNal 10, so realNalViruchka 4910 = 4800 + 110
        // and realBNalViruchka 2790 = 2900 − 110. Cash movement is corrected down: srealinkass
        // 100000 = 102000 − 2000, srealvinos 20 = 50 − 30, srealvnos 460 = 500 − 40. That gives
        // realNalPrihod 5370 = 4910 + 460 and realNalRashod 100020 = 100000 + 20, while
        // NalViruchka stays at the raw 4800.
        QCOMPARE(mismatches(reopen(d.dm().adoqZActive, "idz", idz),
                            {{"NAkt", "3"}, {"korrInkass", 2000.0}, {"nal", 0.0},
                             {"snalkakbnal", 100.0}, {"sbnalkaknal", 0.0}, {"svnalkakbnal", 0.0},
                             {"svbnalkaknal", 10.0}, {"skorrinkass", 2000.0}, {"skorrvinos", 30.0},
                             {"skorrvnos", 40.0}, {"NalViruchka", 4800.0},
                             {"dNalViruchka", 110.0}, {"dBNalViruchka", -110.0},
                             {"realNalViruchka", 4910.0}, {"realBNalViruchka", 2790.0},
                             {"srealinkass", 100000.0}, {"srealvinos", 20.0}, {"srealvnos", 460.0},
                             {"realNalPrihod", 5370.0}, {"realNalRashod", 100020.0},
                             {"NalViruchkaRub", 4910.0}, {"NalViruchkaCop", 0.0},
                             {"NalViruchkaNDSKop", 98}}),
                 QString());
        // The VAT is that of the real cash revenue: 4910 × 18 / 118 = 748.98.
        QCOMPARE(d.dm().adoqZActive.field("NalViruchkaNDSRub").asFloat(), 748.0);

        // KM7 is opened by shift, not by Z-report; this shift holds the one report.
        Query &km7 = reopen(d.dm().adoqKM7, "idDovra", idDovra);
        QCOMPARE(km7.recordCount(), 1);
        // dProd 100 and dVozvrat −10 split the act between sales and refunds. fNalVozvrat 190 =
        // 200 − 10 and fBNalVozvrat 110 = 100 + 10, so fNalViruchka 4910 = 5000 + 100 − 190 and
        // fBNalViruchka 2790 = 3000 − 100 − 110.
        QCOMPARE(mismatches(km7, {{"rNalKakBnal", 100.0}, {"rBnalKakNal", 0.0}, {"rVNalKakBnal", 0.0},
                                  {"rVBnalKakNal", 10.0}, {"dProd", 100.0}, {"dVozvrat", -10.0},
                                  {"fNalVozvrat", 190.0}, {"fBNalVozvrat", 110.0},
                                  {"fNalViruchka", 4910.0}, {"fBNalViruchka", 2790.0}}),
                 QString());

        Query &act = reopen(d.dm().adoqKAkt, "idz", idz);
        QCOMPARE(act.recordCount(), 1);
        // exampleAct sets no nal, and the act query returns it as null rather than the 0 the Z
        // query gives its sums.
        QCOMPARE(mismatches(act, {{"nakt", "3"}, {"nalkakbnal", 100.0}, {"nal", {}}}), QString());
        // The act row carries its Z-report's date as zdate.
        QCOMPARE(act.field("zdate").asDateTime(), QDateTime(QDate(2018, 6, 15), QTime(20, 10)));
    }

    // The opening balance follows the register's rows by key, the previous shift's end by shift.
    void openingBalanceAndPreviousShiftEnd()
    {
        Documents d;
        const qint32 shiftA = d.addShift("2018-06-14");
        const qint32 shiftB = d.addShift("2018-06-15");
        // Register 2's reports set NSsit 1; the expectations use the typed SumKassNS as the
        // opening balance only when it is filled.
        const qint32 first = d.addZ(1, shiftA, "2018-06-14 20:05:00", {{"SumKassReal", 1000.0}});
        const qint32 typed = d.addZ(2, shiftA, "2018-06-14 21:00:00",
                                    {{"NSsit", 1}, {"SumKassNS", 300.0}, {"SumKassReal", 900.0}});
        const qint32 next = d.addZ(1, shiftB, "2018-06-15 20:10:00", {{"SumKassReal", 1500.0}});
        const qint32 again = d.addZ(1, shiftB, "2018-06-15 22:30:00", {{"SumKassReal", 1700.0}});
        const qint32 typedNothing = d.addZ(2, shiftB, "2018-06-15 21:00:00", {{"NSsit", 1}});
        // Register 99 has no base row, which the expectations show as a null opening balance and a
        // null previous end.
        const qint32 noBaseRow = d.addZ(99, shiftB, "2018-06-15 21:00:00");

        // Openings come from the same register's previous report in any shift: next gets 1000 from
        // first and again gets 1500 from next. The previous end comes from the register's report
        // in the previous shift, so again still shows 20:05 although next closed at 20:10, and
        // typedNothing shows 21:00 from typed. typed opens at its SumKassNS 300, while
        // typedNothing, with NSsit but no SumKassNS, opens at 0, not typed's 900.
        const QList<std::tuple<qint32, QVariant, QVariant>> cases = {
            {first, 0.0, QVariant()}, // the base row has no closing balance and no time
            {typed, 300.0, QVariant()},
            {next, 1000.0, "20:05"},
            {again, 1500.0, "20:05"},
            {typedNothing, 0.0, "21:00"},
            {noBaseRow, QVariant(), QVariant()},
        };
        for (const auto &[idz, opening, previousEnd] : cases) {
            QCOMPARE(mismatches(reopen(d.dm().adoqZActive, "idz", idz),
                                {{"SumKassPred", opening}, {"ZTIMEPRED", previousEnd}}),
                     QString());
        }
    }

    void shiftTotals()
    {
        Documents d;
        const qint32 shiftA = d.addShift("2018-06-14");
        const qint32 shiftB = d.addShift("2018-06-15");
        // Shift A's NalProd 9999 must stay out of shift B's totals, while its SumKassReal 1000 is
        // expected as register 1's opening balance there.
        d.addZ(1, shiftA, "2018-06-14 20:05:00", {{"NalProd", 9999.0}, {"SumKassReal", 1000.0}});
        const qint32 withAct = d.addZ(1, shiftB, "2018-06-15 20:10:00", exampleZ);
        // This act sets nal 1300 and no korrVinos or korrVnos, so skorrvinos and skorrvnos expect
        // 0.
        d.addAct(withAct, {{"nal", 1300.0}, {"nalKakBnal", 100.0}, {"vBnalKakNal", 10.0},
                           {"korrInkass", 2000.0}});
        // A register's first Z-report: no previous balance, and a typed opening is not used here.
        d.addZ(2, shiftB, "2018-06-15 19:45:00",
               {{"NSsit", 1}, {"SumKassNS", 999.0}, {"NalProd", 1000.0}, {"NalVozvrat", 0.0},
                {"KredProd", 500.0}, {"KredStorno", 0.0}, {"VNOS", 0.0}, {"VINOS", 0.0},
                {"INKASS", 800.0}, {"SumKass", 200.0}, {"NarPROD", 50000.0}, {"SumKassReal", 200.0}});

        Query &sum = reopen(d.dm().adoqZsum, "iddovra", shiftB);
        QCOMPARE(sum.recordCount(), 1);
        // Sums over register 1's exampleZ and register 2's report: sNalProd 6000 = 5000 + 1000,
        // sinkass 102800, ssumkass 1450, sNarPROD 158000 = 108000 + 50000. Hence ProdSum 9500,
        // NalViruchka 5800 = 6000 − 200, NarPRODpred 148500 = 158000 − 9500, NalRashod 102850.
        // SumKassPred is register 1's 1000 alone, without register 2's typed 999. The act gives
        // realNalViruchka 5910 = 5800 + 110 and srealinkass 100800 = 102800 − 2000.
        QCOMPARE(mismatches(sum, {{"ZDay", "15.06.2018"}, {"ZTimeEnd", "19:45"}, {"middovra", shiftB},
                                  {"sNalProd", 6000.0}, {"sNalVozvrat", 200.0}, {"sKredProd", 3500.0},
                                  {"sKredStorno", 100.0}, {"svnos", 500.0}, {"svinos", 50.0},
                                  {"sinkass", 102800.0}, {"ssumkass", 1450.0}, {"sNarPROD", 158000.0},
                                  {"ProdSum", 9500.0}, {"SumProd", 9500.0}, {"SumVozvrat", 300.0},
                                  {"NalViruchka", 5800.0}, {"KredViruchka", 3400.0},
                                  {"NarPRODpred", 148500.0}, {"NalPrihod", 6300.0},
                                  {"NalRashod", 102850.0}, {"SumKassPred", 1000.0}, {"nal", 1300.0},
                                  {"snalkakbnal", 100.0}, {"sbnalkaknal", 0.0}, {"svnalkakbnal", 0.0},
                                  {"svbnalkaknal", 10.0}, {"skorrinkass", 2000.0},
                                  {"skorrvinos", 0.0}, {"skorrvnos", 0.0},
                                  {"srealinkass", 100800.0}, {"srealvinos", 50.0},
                                  {"srealvnos", 500.0}, {"dNalViruchka", 110.0},
                                  {"dBNalViruchka", -110.0}, {"realNalViruchka", 5910.0},
                                  {"realNalPrihod", 6410.0}, {"realNalRashod", 100850.0},
                                  {"realsumkass", 1450.0}}),
                 QString());
        // mZdate and ZTimeEnd take the earlier of the shift's two Z dates, 19:45 against 20:10.
        QCOMPARE(sum.field("mZdate").asDateTime(), QDateTime(QDate(2018, 6, 15), QTime(19, 45)));

        // A shift with no Z-report still yields one Zsum row, but with each date and sum null, not
        // 0.
        const qint32 empty = d.addShift("2018-06-16");
        QCOMPARE(reopen(d.dm().adoqZsum, "iddovra", empty).recordCount(), 1);
        QCOMPARE(mismatches(d.dm().adoqZsum, {{"mZdate", {}}, {"sNalProd", {}}, {"SumKassPred", {}},
                                              {"NarPRODpred", {}}, {"realNalViruchka", {}},
                                              {"realsumkass", {}}}),
                 QString());
    }

    // A Z-report whose amounts were never typed: every computed figure is 0, none is empty.
    void aZReportLeftUntyped()
    {
        Documents d;
        const qint32 shift = d.addShift("2018-06-15");
        // No figures are passed, so each amount column of this Z-report stays null.
        const qint32 idz = d.addZ(1, shift, "2018-06-15 20:10:00");
        // Shared by the Z and Zsum checks; each adds the columns only it exposes.
        const Expected zeros = {
            {"ProdSum", 0.0}, {"SumVozvrat", 0.0}, {"NalViruchka", 0.0}, {"KredViruchka", 0.0},
            {"NarPRODpred", 0.0}, {"NalPrihod", 0.0}, {"NalRashod", 0.0}, {"SumKassPred", 0.0},
            {"srealinkass", 0.0}, {"srealvinos", 0.0}, {"srealvnos", 0.0}, {"dNalViruchka", 0.0},
            {"realNalViruchka", 0.0}, {"realNalPrihod", 0.0}, {"realNalRashod", 0.0}};
        QCOMPARE(mismatches(reopen(d.dm().adoqZActive, "idz", idz),
                            zeros + Expected{{"realBNalViruchka", 0.0}, {"NalViruchkaRub", 0.0},
                                             {"NalViruchkaCop", 0.0}}),
                 QString());
        QCOMPARE(mismatches(reopen(d.dm().adoqZsum, "iddovra", shift),
                            zeros + Expected{{"sNalProd", 0.0}, {"svnos", 0.0}, {"ssumkass", 0.0}}),
                 QString());
        // The shift queries also read 0 for a shift whose only report is untyped, unlike the null
        // sums of a shift with no report.
        QCOMPARE(mismatches(reopen(d.dm().adoqKM7, "idDovra", shift),
                            {{"narprodpred", 0.0}, {"viruchka", 0.0}, {"VOZVRAT", 0.0},
                             {"fNalVozvrat", 0.0}, {"fBNalVozvrat", 0.0}, {"fNalViruchka", 0.0},
                             {"fBNalViruchka", 0.0}}),
                 QString());
        QCOMPARE(mismatches(reopen(d.dm().adoqKM7Sum, "idDovra", shift),
                            {{"sviruchka", 0.0}, {"sVIRUCHKAnal", 0.0}, {"sVOZVRAT", 0.0}}),
                 QString());
        QCOMPARE(mismatches(reopen(d.dm().adoqKM7korr, "idDovra", shift),
                            {{"sfnal", 0.0}, {"sfbnal", 0.0}}),
                 QString());
        QCOMPARE(mismatches(reopen(d.dm().adoqPERENOSsum, "idDovra", shift),
                            {{"sVNOS", 0.0}, {"sVINOS", 0.0}, {"sRAZNOST", 0.0}}),
                 QString());
        // The VAT kopecks must come back as an integer 0, since value() compares the type too.
        QCOMPARE(reopen(d.dm().adoqZActive, "idz", idz).field("NalViruchkaNDSKop").value(),
                 QVariant(qlonglong(0)));
    }

    void meterReadingsAndTransfers()
    {
        Documents d;
        const qint32 shift = d.addShift("2018-06-15");
        // Register 3 reports without INKASS, SumKass or an act.
        d.addZ(3, shift, "2018-06-15 20:00:00",
               {{"NZ", 40}, {"ZDOC", "0040"}, {"NalProd", 2000.0}, {"NalVozvrat", 0.0},
                {"KredProd", 1000.0}, {"KredStorno", 50.0}, {"NarPROD", 30000.0}, {"VNOS", 100.0},
                {"VINOS", 0.0}});
        // Register 1's report is exampleZ with VNOS 0 and VINOS 150, so the transfer sums get a
        // nonzero difference.
        QVariantHash first = exampleZ;
        first.insert("VNOS", 0.0);
        first.insert("VINOS", 150.0);
        d.addAct(d.addZ(1, shift, "2018-06-15 20:10:00", first), exampleAct);
        // A register the station no longer knows counts only in the corrected revenue.
        d.addZ(99, shift, "2018-06-15 20:20:00",
               {{"NalProd", 700.0}, {"KredProd", 300.0}, {"VNOS", 5.0}});

        Query &km7 = reopen(d.dm().adoqKM7, "idDovra", shift);
        // Only registers 1 and 3 appear, register 1's report first; register 99's report is absent
        // from KM7 and PERENOS.
        QCOMPARE(column(km7, "nz"), (QList<qint32>{125, 40}));
        // column left the cursor at eof.
        km7.first();
        // nkasskkmnazv is expected as a space, nKass, a dot and KKMNazv, here for nKass 1.
        QCOMPARE(mismatches(km7, {{"kkmnazv", "ШТРИХ-ФР-К"}, {"nkasskkmnazv", " 1. ШТРИХ-ФР-К"},
                                  {"nproizv", "00112233"}, {"nreg", "1473920"}, {"zdoc", "0457"},
                                  {"narprod", 108000.0}, {"narprodpred", 100000.0},
                                  {"viruchka", 8000.0}, {"VIRUCHKAnal", 5000.0},
                                  {"VIRUCHKAbnal", 3000.0}, {"VOZVRATnal", 200.0},
                                  {"VOZVRATbnal", 100.0}, {"VOZVRAT", 300.0}}),
                 QString());
        km7.next();
        // For register 3: viruchka 3000 = 2000 + 1000, narprodpred 27000 = 30000 − 3000 and
        // VOZVRAT 50 from KredStorno alone. With no act, fBNalViruchka 950 = 1000 − 50 and
        // fNalViruchka stays 2000.
        QCOMPARE(mismatches(km7, {{"nkasskkmnazv", " 3. ПРИМ-08ТК"}, {"nproizv", "0807634"},
                                  {"narprodpred", 27000.0}, {"viruchka", 3000.0},
                                  {"VOZVRAT", 50.0}, {"dProd", 0.0}, {"dVozvrat", 0.0},
                                  {"fNalVozvrat", 0.0}, {"fBNalVozvrat", 50.0},
                                  {"fNalViruchka", 2000.0}, {"fBNalViruchka", 950.0}}),
                 QString());

        // The sums cover registers 1 and 3: sviruchka 11000 = 8000 + 3000, sVIRUCHKAnal 7000 =
        // 5000 + 2000, sVOZVRATbnal 150 = 100 + 50.
        QCOMPARE(mismatches(reopen(d.dm().adoqKM7Sum, "idDovra", shift),
                            {{"sviruchka", 11000.0}, {"sVIRUCHKAnal", 7000.0},
                             {"sVIRUCHKAbnal", 4000.0}, {"sVOZVRATnal", 200.0},
                             {"sVOZVRATbnal", 150.0}, {"sVOZVRAT", 350.0}}),
                 QString());
        // KM7korr is the one total that includes register 99: sfnal 7610 = 4910 + 2000 + 700 and
        // sfbnal 4040 = 2790 + 950 + 300.
        QCOMPARE(mismatches(reopen(d.dm().adoqKM7korr, "idDovra", shift),
                            {{"sfnal", 7610.0}, {"sfbnal", 4040.0}}),
                 QString());

        // PERENOS lists the same two reports in the same order as KM7.
        Query &perenos = reopen(d.dm().adoqPERENOS, "idDovra", shift);
        QCOMPARE(column(perenos, "nz"), (QList<qint32>{125, 40}));
        perenos.first();
        QCOMPARE(mismatches(perenos, {{"nkasskkmnazv", " 1. ШТРИХ-ФР-К"}, {"nreg", "1473920"},
                                      {"zdoc", "0457"}, {"VNOS", 0.0}, {"VINOS", 150.0}}),
                 QString());
        // The sums use raw VNOS and VINOS, not the act's korrVnos and korrVinos. sVNOS 100 = 0 +
        // 100, sVINOS 150, sRAZNOST −50 = 100 − 150; register 99's VNOS 5 is left out.
        QCOMPARE(mismatches(reopen(d.dm().adoqPERENOSsum, "idDovra", shift),
                            {{"sVNOS", 100.0}, {"sVINOS", 150.0}, {"sRAZNOST", -50.0}}),
                 QString());

        // A shift without reports leaves the list queries empty and gives the sum queries one row
        // with null totals.
        const qint32 empty = d.addShift("2018-06-16");
        QVERIFY(reopen(d.dm().adoqKM7, "idDovra", empty).isEmpty());
        QVERIFY(reopen(d.dm().adoqPERENOS, "idDovra", empty).isEmpty());
        QCOMPARE(mismatches(reopen(d.dm().adoqKM7Sum, "idDovra", empty), {{"sviruchka", {}}}), QString());
        QCOMPARE(mismatches(reopen(d.dm().adoqKM7korr, "idDovra", empty), {{"sfnal", {}}}), QString());
        QCOMPARE(mismatches(reopen(d.dm().adoqPERENOSsum, "idDovra", empty), {{"sRAZNOST", {}}}),
                 QString());
    }

    // Each row gives the report's date and cash amounts, the expected VAT as rubles and kopecks,
    // and the cash revenue split the same way; row names give the rate. Boundary rows sit on a
    // rate's last and first day: 1180 at 18 % gives 180, 1200 at 20 % gives 200, 1220 at 22 %
    // gives 220.
    void vatByTheZReportsDate_data()
    {
        QTest::addColumn<QString>("zdate");
        QTest::addColumn<double>("nalProd");
        QTest::addColumn<double>("nalVozvrat");
        QTest::addColumn<double>("vatRubles");
        QTest::addColumn<int>("vatKopecks");
        QTest::addColumn<double>("rubles");
        QTest::addColumn<double>("kopecks");
        QTest::newRow("18 %, last day") << "2018-12-31 23:59:00" << 1180.0 << 0.0 << 180.0 << 0 << 1180.0 << 0.0;
        // 1000 × 18 / 118 = 152.54, so 152 rubles and 54 kopecks; likewise 1000 × 20 / 120 =
        // 166.67 and 1000 × 22 / 122 = 180.33 below.
        QTest::newRow("18 %, 1000.00") << "2018-06-15 20:10:00" << 1000.0 << 0.0 << 152.0 << 54 << 1000.0 << 0.0;
        QTest::newRow("20 %, first day") << "2019-01-01 00:00:00" << 1200.0 << 0.0 << 200.0 << 0 << 1200.0 << 0.0;
        QTest::newRow("20 %, last day") << "2025-12-31 23:59:00" << 1000.0 << 0.0 << 166.0 << 67 << 1000.0 << 0.0;
        QTest::newRow("22 %, first day") << "2026-01-01 00:00:00" << 1220.0 << 0.0 << 220.0 << 0 << 1220.0 << 0.0;
        QTest::newRow("22 %, 1000.00") << "2026-03-01 08:00:00" << 1000.0 << 0.0 << 180.0 << 33 << 1000.0 << 0.0;
        // With no ZDate the expected VAT is the 22 % one, as in the rows dated from that rate's
        // start.
        QTest::newRow("undated: today's rate") << "" << 1220.0 << 0.0 << 220.0 << 0 << 1220.0 << 0.0;
        // 1234.56 × 20 / 120 = 205.76, and the revenue itself splits into 1234 rubles and 56
        // kopecks.
        QTest::newRow("kopecks") << "2019-05-05 20:00:00" << 1234.56 << 0.0 << 205.0 << 76 << 1234.0 << 56.0;
        // 0.03 × 20 / 120 = 0.005 is expected as 1 kopeck, so a half kopeck rounds up.
        QTest::newRow("half a kopeck") << "2019-05-05 20:00:00" << 0.03 << 0.0 << 0.0 << 1 << 0.0 << 3.0;
        // Cash revenue is 0 − 1.50, split as −1 ruble and −50 kopecks. Its VAT, −0.25, is expected
        // as −1 ruble plus 75 kopecks, so the VAT ruble part rounds down while the revenue parts
        // keep their sign.
        QTest::newRow("refunds above sales") << "2019-05-05 20:00:00" << 0.0 << 1.50 << -1.0 << 75 << -1.0 << -50.0;
    }
    void vatByTheZReportsDate()
    {
        QFETCH(QString, zdate);
        QFETCH(double, nalProd);
        QFETCH(double, nalVozvrat);
        QFETCH(double, vatRubles);
        QFETCH(int, vatKopecks);
        QFETCH(double, rubles);
        QFETCH(double, kopecks);
        Documents d;
        // The shift's date differs from most ZDate values, so the expected rate follows the
        // Z-report's own date.
        const qint32 idz = d.addZ(1, d.addShift("2019-05-05"), zdate,
                                  {{"NalProd", nalProd}, {"NalVozvrat", nalVozvrat}});
        Query &z = reopen(d.dm().adoqZActive, "idz", idz);
        // VAT rubles are compared through value() as a double, so the column must hold 180.0, not
        // an integer or text.
        QCOMPARE(z.field("NalViruchkaNDSRub").value(), QVariant(vatRubles));
        QCOMPARE(z.field("NalViruchkaNDSKop").value(), QVariant(qlonglong(vatKopecks)));
        QCOMPARE(mismatches(z, {{"NalViruchkaRub", rubles}, {"NalViruchkaCop", kopecks}}), QString());
    }

    void stationTexts_data()
    {
        QTest::addColumn<int>("nAZS");
        QTest::addColumn<bool>("onLinux");
        QTest::addColumn<QVariant>("bank");
        QTest::addColumn<QString>("azsn");
        QTest::addColumn<QString>("filialAzs");
        QTest::addColumn<QString>("softName");
        QTest::addColumn<QVariant>("poluchatel");
        // Only the station number, the LINUX flag and BANK change. AZSN, FilialAZS and SoftName
        // are expected to carry the number and a DOS or LINUX suffix, and POLUCHATEL to be null
        // whenever BANK is null.
        QTest::newRow("station 5, DOS")
            << 5 << false << QVariant("Банк") << "АЗС №  5" << "Череповецкий филиал  филиал, АЗС № 5"
            << "Система автоматизации АЗС \"DAR-AR-I\" (DOS)"
            << QVariant("Банк   ч/з   Павлова Татьяна Ивановна");
        QTest::newRow("station 17, Linux, no bank")
            << 17 << true << QVariant() << "АЗС №  17" << "Череповецкий филиал  филиал, АЗС № 17"
            << "Система автоматизации АЗС \"DAR-AR-I\" (LINUX)" << QVariant();
    }
    void stationTexts()
    {
        QFETCH(int, nAZS);
        QFETCH(bool, onLinux);
        QFETCH(QVariant, bank);
        QFETCH(QString, azsn);
        QFETCH(QString, filialAzs);
        QFETCH(QString, softName);
        QFETCH(QVariant, poluchatel);
        Documents d;
        // The update has no where clause, so it rewrites every AZSFILIAL row; the demo station has
        // one.
        d.station.run("update AZSFILIAL set nAZS = :n, LINUX = :linux, BANK = :bank",
                      {{"n", nAZS}, {"linux", onLinux}, {"bank", bank}});
        Query &filial = d.dm().adoqFILIAL;
        // FILIAL takes no parameter, so it is closed and opened directly rather than through
        // reopen.
        filial.close();
        filial.open();
        // AdrTel is the same in both rows, unaffected by the updated columns.
        QCOMPARE(mismatches(filial, {{"AZSN", azsn}, {"FilialAZS", filialAzs}, {"SoftName", softName},
                                     {"POLUCHATEL", poluchatel},
                                     {"AdrTel", "162608, Вологодская обл., г. Череповец, Северное шоссе, "
                                                "д. 42, тел. (8202) 55-17-40, 55-17-41"}}),
                 QString());
    }

    void operatorNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("parts"); // fam, im, i, ot, o, fio, iof
        QTest::addColumn<int>("probel1");
        QTest::addColumn<int>("probel2");
        // probel1 and probel2 are expected to be the 1-based positions of the first and second
        // space: 7 after a 6-letter surname, 16 after a further 8 letters. im keeps its trailing
        // space when a patronymic follows.
        QTest::newRow("three words")
            << "Белова Светлана Андреевна"
            << QStringList{"Белова", "Светлана ", "С.", "Андреевна", "А.", "Белова С.А.", "С.А.Белова"}
            << 7 << 16;
        // ot takes everything after the second space, so the last two words stay together and o is
        // the initial of the first.
        QTest::newRow("four words")
            << "Мамедов Эльдар Рашид оглы"
            << QStringList{"Мамедов", "Эльдар ", "Э.", "Рашид оглы", "Р.", "Мамедов Э.Р.", "Э.Р.Мамедов"}
            << 8 << 15;
        // Without a second space probel2 is 0, im has no trailing space, and ot, o and the second
        // initial are empty.
        QTest::newRow("two words")
            << "Белова Светлана"
            << QStringList{"Белова", "Светлана", "С.", "", "", "Белова С.", "С.Белова"} << 7 << 0;
        // With no space both positions are 0 and every form reduces to the surname.
        QTest::newRow("one word")
            << "Белова" << QStringList{"Белова", "", "", "", "", "Белова", "Белова"} << 0 << 0;
    }
    void operatorNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, parts);
        QFETCH(int, probel1);
        QFETCH(int, probel2);
        Documents d;
        // The new operator's id picks its row out of adoqFIO, which also lists the demo operators.
        const qint32 id = d.insert("AZSOPER", {{"OperatorFIO", name}, {"idOperSit", 1}});
        Query &fio = d.dm().adoqFIO;
        fio.close();
        fio.open();
        // The loop body is empty; the condition and next() do the search.
        for (fio.first(); !fio.eof() && fio.field("idoperator").asInteger() != id; fio.next()) {}
        // Reaching eof means the new operator is not in the query.
        QVERIFY(!fio.eof());
        const QStringList columns{"fam", "im", "i", "ot", "o", "fio", "iof"};
        QStringList actual;
        for (const QString &c : columns)
            actual << fio.field(c).asString();
        QCOMPARE(actual, parts);
        QCOMPARE(fio.field("probel1").asInteger(), probel1);
        QCOMPARE(fio.field("probel2").asInteger(), probel2);
    }

    void journalOfTheLatestFiveZReports()
    {
        Documents d;
        // Entered out of date order; the shift of the 14th had the second operator.
        const QList<std::pair<int, QString>> reports = {
            {10, "2018-06-10"}, {12, "2018-06-12"}, {11, "2018-06-11"},
            {14, "2018-06-14"}, {13, "2018-06-13"}, {15, "2018-06-15"}};
        // Each report gets its own shift; only the shift of NZ 14 has operator 2.
        for (const auto &[nz, day] : reports) {
            const qint32 shift = d.addShift(day, nz == 14 ? 2 : 1);
            d.addZ(1, shift, day + " 20:00:00",
                   {{"NZ", nz}, {"NalProd", 100.0 * nz}, {"NalVozvrat", 1.0}, {"KredProd", 10.0},
                    {"KredStorno", 2.0}, {"NarPROD", 1000.0 * nz}});
        }
        // Register 2 gets two reports besides its base row.
        d.addZ(2, d.addShift("2018-06-20"), "2018-06-20 20:00:00", {{"NZ", 1}});
        d.addZ(2, d.addShift("2018-06-21"), "2018-06-21 20:00:00", {{"NZ", 2}});

        // Only the five latest of register 1's six reports are expected, in ascending NZ order
        // although inserted out of order, so NZ 10 drops out.
        Query &journal = reopen(d.dm().adoqZKM4, "idkkm", 1);
        QCOMPARE(column(journal, "NZ"), (QList<qint32>{11, 12, 13, 14, 15}));
        // idoperator and idOper both follow the shift's operator.
        QCOMPARE(column(journal, "idoperator"), (QList<qint32>{1, 1, 1, 2, 1}));
        QCOMPARE(column(journal, "idOper"), (QList<qint32>{1, 1, 1, 2, 1}));
        // moveTo(3) lands on the row of NZ 14, the fourth, so its index is zero-based.
        journal.moveTo(3);
        // SumProd 1410 = 1400 + 10, SumVozvrat 3 = 1 + 2 and NarPRODpred 12590 = 14000 − 1410;
        // OperFIO is the surname-and-initials form.
        QCOMPARE(mismatches(journal, {{"ZDay", "14.06.2018"}, {"OperFIO", "Григорьев П.Н."},
                                      {"NalProd", 1400.0}, {"NalVozvrat", 1.0}, {"KredProd", 10.0},
                                      {"KredStorno", 2.0}, {"NarPROD", 14000.0}, {"SumProd", 1410.0},
                                      {"SumVozvrat", 3.0}, {"NarPRODpred", 12590.0}}),
                 QString());
        QCOMPARE(journal.field("zdate").asDateTime(), QDateTime(QDate(2018, 6, 14), QTime(20, 0)));
        // The first row is NZ 11, whose shift has operator 1.
        journal.first();
        QCOMPARE(journal.field("OperFIO").asString(), QString("Белова С.А."));

        // A register with two Z-reports besides its base row lists the two.
        QCOMPARE(column(reopen(d.dm().adoqZKM4, "idkkm", 2), "NZ"), (QList<qint32>{1, 2}));
        // Register 3 has only its base row, which the journal does not list.
        QVERIFY(reopen(d.dm().adoqZKM4, "idkkm", 3).isEmpty());
    }
};

// Supplies main and runs each private slot, a data-driven one once per row; the moc include below
// is needed for Q_OBJECT in a .cpp file.
QTEST_MAIN(TestDocumentQueries)
#include "tst_documentqueries.moc"
