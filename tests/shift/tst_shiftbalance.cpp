/*
 * Tests how the station computes and stores a Z-report's closing cash balance, the SumKassReal
 * column of zotchet. Each test opens a shift through the main form, then writes Z-report figures,
 * correction acts or typed amounts straight into the zotchet and zkorr tables. It then triggers
 * the form's recalculation, control or acceptance and reads the stored balance or a form widget
 * back. OpenShift wraps one Station and keys every table write on the Z-report id that idZ reads
 * from a cash panel. Expected amounts go through Money::fromDouble, the same conversion the writes
 * use.
 */
#include "support/station.h"
#include "zreport/zotchet.h"

#include "platform/data/money.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Figures of one Z-report and of its correction act, in rubles; a null act column is left out.
struct ZFigures
{
    // The tests' brace lists follow this declaration order, so {1000, 100, 500, 50, 800, 550} sets
    // nalProd to 1000 and sumKass to 550.
    double nalProd = 0, nalVozvrat = 0, vnos = 0, vinos = 0, inkass = 0, sumKass = 0;
};

// Amounts of a Z-report in rubles by column.
using Amounts = QHash<QString, double>;

// Each column is a QVariant so that a default-constructed one reaches the zkorr row as SQL null
// rather than as zero.
struct Act
{
    // Brace lists follow this order, so {1234, 10, 20, 30, 40, 50, 60, 70} puts 1234 in nal and 70
    // in korrVnos.
    QVariant nal, nalKakBnal, bnalKakNal, vNalKakBnal, vBnalKakNal, korrInkass, korrVinos, korrVnos;
};

// Wraps the rubles as Money in a QVariant so the value can be bound as a query parameter.
QVariant money(double rubles)
{
    return QVariant::fromValue(Money::fromDouble(rubles));
}

// Keeps null as null so the bound column stays SQL null; any other value is read as a double of
// rubles.
QVariant moneyOrNull(const QVariant &rubles)
{
    return rubles.isNull() ? QVariant() : money(rubles.toDouble());
}

class OpenShift
{
public:
    // The form is activated before the first shift is opened, so every test starts on shift number
    // 7001.
    OpenShift()
    {
        station.main->FormActivate();
        open("7001");
    }

    // Drives the form as a user would: types the number, picks the first operation and calls
    // FromDovraToZ with that combo box.
    void open(const QString &number)
    {
        TfMain &m = *station.main;
        m.edNSMBUKTS->setText(number);
        m.ComBoxOper->setCurrentIndex(0);
        m.FromDovraToZ(m.ComBoxOper);
    }

    // Reads the Z-report id held by the given cash panel; the tests always use panel 1.
    qint32 idZ(int panel) const { return station.main->kassPanels[panel]->getIdZ(); }

    // Writes all six figures in one statement, so none of these columns is left null.
    void setFigures(qint32 idz, const ZFigures &z)
    {
        station.run("update zotchet set nalprod = :a, nalvozvrat = :b, vnos = :c, vinos = :d, inkass = :e, "
                    "sumkass = :f where idz = :idz",
                    {{"a", money(z.nalProd)}, {"b", money(z.nalVozvrat)}, {"c", money(z.vnos)},
                     {"d", money(z.vinos)}, {"e", money(z.inkass)}, {"f", money(z.sumKass)}, {"idz", idz}});
    }

    // Inserts a new zkorr row each time it is called; the helper does not replace an existing act.
    void setAct(qint32 idz, const Act &act)
    {
        station.run("insert into zkorr (idZ, nal, nalKakBnal, BnalKakNal, vNalKakBnal, vBnalKakNal, "
                    "korrInkass, korrVinos, korrVnos) values (:idz, :nal, :a, :b, :c, :d, :e, :f, :g)",
                    {{"idz", idz}, {"nal", moneyOrNull(act.nal)}, {"a", moneyOrNull(act.nalKakBnal)},
                     {"b", moneyOrNull(act.bnalKakNal)}, {"c", moneyOrNull(act.vNalKakBnal)},
                     {"d", moneyOrNull(act.vBnalKakNal)}, {"e", moneyOrNull(act.korrInkass)},
                     {"f", moneyOrNull(act.korrVinos)}, {"g", moneyOrNull(act.korrVnos)}});
    }

    // Only the given amounts, in rubles, by column; the others stay as they are (null when the
    // field was never typed into).
    void type(qint32 idz, const Amounts &amounts)
    {
        // A column name cannot be a bound parameter, so each key is spliced into the statement
        // text and must be a zotchet column; only the amount and the id are bound.
        for (auto it = amounts.cbegin(); it != amounts.cend(); ++it)
            station.run(QStringLiteral("update zotchet set %1 = :v where idz = :idz").arg(it.key()),
                        {{"v", money(it.value())}, {"idz", idz}});
    }

    // Returned as a Field so callers can check for null before reading the amount.
    Field closing(qint32 idz)
    {
        return station.scalar("select SumKassReal from zotchet where idz = :idz", {{"idz", idz}});
    }

    // Every helper goes through this one Station, whose main form the tests drive.
    Station station;
};

} // namespace

class TestShiftBalance : public QObject
{
    Q_OBJECT

private slots:
    // The figures agree with each other: 1000 − 100 + 500 − 50 − 800 = 550, which is also sumKass,
    // so the balance must be 550.
    void theFirstZReportClosesOnItsMovementAlone()
    {
        OpenShift shift;
        shift.setFigures(shift.idZ(1), {1000.00, 100.00, 500.00, 50.00, 800.00, 550.00});
        shift.station.main->updateRealSum();
        QCOMPARE(shift.closing(shift.idZ(1)).asMoney(), Money::fromDouble(550.00));
    }

    // The act's nal of 1234 must win over the row's 1000, and the act's nonzero corrections must
    // not change it.
    void anActsActualBalanceIsTheClosingBalance()
    {
        OpenShift shift;
        shift.setFigures(shift.idZ(1), {1000.00, 0, 0, 0, 0, 1000.00});
        shift.setAct(shift.idZ(1), {1234.00, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0});
        shift.station.main->updateRealSum();
        QCOMPARE(shift.closing(shift.idZ(1)).asMoney(), Money::fromDouble(1234.00));
    }

    // The stored balance must agree with the cash book: opening + real receipts − real payments.
    void anActsCorrectionsBalanceTheCashBook()
    {
        OpenShift shift;
        const ZFigures z{12000.00, 300.00, 1000.00, 200.00, 9000.00, 3500.00};
        shift.setFigures(shift.idZ(1), z);
        const double nalKakBnal = 150.00, bnalKakNal = 40.00, vNalKakBnal = 25.00, vBnalKakNal = 35.00;
        const double korrInkass = 100.00, korrVinos = 20.00, korrVnos = 60.00;
        // nal is left null so the act's corrections, not an actual balance, decide the result.
        shift.setAct(shift.idZ(1), {QVariant(), nalKakBnal, bnalKakNal, vNalKakBnal, vBnalKakNal,
                                    korrInkass, korrVinos, korrVnos});
        shift.station.main->updateRealSum();

        // Worked through: viruchka = 11700 + ((150 − 40) − (25 − 35)) = 11820, prihod = 11820 +
        // (1000 − 60) = 12760, rashod = (9000 − 100) + (200 − 20) = 9080, so the closing balance
        // is 3680.
        const double realNalViruchka = (z.nalProd - z.nalVozvrat)
                                       + ((nalKakBnal - bnalKakNal) - (vNalKakBnal - vBnalKakNal));
        const double realNalPrihod = realNalViruchka + (z.vnos - korrVnos);
        const double realNalRashod = (z.inkass - korrInkass) + (z.vinos - korrVinos);
        const double opening = 0; // the register's base row
        QCOMPARE(shift.closing(shift.idZ(1)).asMoney(),
                 Money::fromDouble(opening + realNalPrihod - realNalRashod));
    }

    // The first shift is accepted with an act balance of 777, but the next shift's opening must be
    // the previous row's sumKass as typed, 1000, so 1000 + 200 = 1200.
    void theOpeningIsThePreviousZReportAsTyped()
    {
        OpenShift shift;
        shift.setFigures(shift.idZ(1), {1000.00, 0, 0, 0, 0, 1000.00});
        shift.setAct(shift.idZ(1), {777.00, {}, {}, {}, {}, {}, {}, {}});
        shift.station.main->btnDataAcceptClick();
        QCOMPARE(shift.closing(shift.idZ(1)).asMoney(), Money::fromDouble(777.00));

        // Choosing a new shift through the radio group comes before opening number 7002, mirroring
        // the user's order of steps.
        shift.station.main->rbNewShift->setChecked(true);
        shift.station.main->rgNovDOVRAClick(shift.station.main->rgNovDOVRA);
        shift.open("7002");
        shift.setFigures(shift.idZ(1), {200.00, 0, 0, 0, 0, 1200.00});
        shift.station.main->updateRealSum();
        QCOMPARE(shift.closing(shift.idZ(1)).asMoney(), Money::fromDouble(1200.00));
    }

    // After acceptance, rewriting the figures to 5000 and recalculating must leave the stored 1000
    // untouched.
    void anAcceptedShiftKeepsItsBalances()
    {
        OpenShift shift;
        shift.setFigures(shift.idZ(1), {1000.00, 0, 0, 0, 0, 1000.00});
        shift.station.main->btnDataAcceptClick();
        shift.setFigures(shift.idZ(1), {5000.00, 0, 0, 0, 0, 5000.00});
        shift.station.main->updateRealSum();
        QCOMPARE(shift.closing(shift.idZ(1)).asMoney(), Money::fromDouble(1000.00));
    }

    // Most shifts have no deposit or withdrawal: the fields stay untyped, the columns null.
    void untypedAmountsCountAsZero_data()
    {
        QTest::addColumn<Amounts>("typed");
        QTest::addColumn<double>("expected");
        // 1000 − 100 − 800 = 100, with the untyped VNOS and VINOS counted as zero; the
        // single-column rows below show that each column alone keeps its sign.
        QTest::newRow("no deposit or withdrawal")
            << Amounts{{"NalProd", 1000.00}, {"NalVozvrat", 100.00}, {"INKASS", 800.00}, {"SumKass", 100.00}}
            << 100.00;
        QTest::newRow("sales alone") << Amounts{{"NalProd", 1000.00}} << 1000.00;
        QTest::newRow("refunds alone") << Amounts{{"NalVozvrat", 30.00}} << -30.00;
        QTest::newRow("a deposit alone") << Amounts{{"VNOS", 500.00}} << 500.00;
        QTest::newRow("a withdrawal alone") << Amounts{{"VINOS", 50.00}} << -50.00;
        QTest::newRow("encashment alone") << Amounts{{"INKASS", 200.00}} << -200.00;
        // Even with nothing typed, the balance must be stored as 0, not left null.
        QTest::newRow("nothing typed") << Amounts{} << 0.00;
    }
    void untypedAmountsCountAsZero()
    {
        QFETCH(Amounts, typed);
        QFETCH(double, expected);
        OpenShift shift;
        // Only the listed columns are written, so the others keep whatever the new row holds.
        shift.type(shift.idZ(1), typed);
        shift.station.main->btnDataAcceptClick();
        const Field closing = shift.closing(shift.idZ(1));
        // Checked first so a null balance fails here rather than being read as a money value.
        QVERIFY(!closing.isNull());
        QCOMPARE(closing.asMoney(), Money::fromDouble(expected));
    }

    // The opening term is the previous row's cash as typed; only a register without any
    // previous Z-report has no closing balance, and keeps the one it had.
    void theOpeningTermOfTheClosingBalance_data()
    {
        QTest::addColumn<bool>("hasPrevious");
        QTest::addColumn<QVariant>("previousCash"); // null: never typed
        QTest::addColumn<double>("expected");
        // Typed: 300 + 1000 − 100 + 200 − 50 − 100 = 1250; untyped: the opening counts as 0,
        // giving 950; without a previous row, the typed 77 stays.
        QTest::newRow("previous cash typed") << true << QVariant(300.00) << 1250.00;
        QTest::newRow("previous cash untyped") << true << QVariant() << 950.00;
        QTest::newRow("no previous Z-report: the balance stays") << false << QVariant() << 77.00;
    }
    void theOpeningTermOfTheClosingBalance()
    {
        QFETCH(bool, hasPrevious);
        QFETCH(QVariant, previousCash);
        QFETCH(double, expected);
        OpenShift shift;
        const qint32 idz = shift.idZ(1);
        // Picks the highest idz below this row on the same idkkm, that is, the register's previous
        // Z-report.
        const QString previousRow = QStringLiteral(
            "idz = (select max(p.idz) from zotchet p, zotchet z where z.idz = :idz "
            "and p.idkkm = z.idkkm and p.idz < z.idz)");
        if (hasPrevious)
            shift.station.run("update zotchet set sumkass = :cash where " + previousRow,
                              {{"idz", idz}, {"cash", moneyOrNull(previousCash)}});
        else
            shift.station.run("delete from zotchet where " + previousRow, {{"idz", idz}});
        // sumKass is 0 here, so the opening can only come from the previous row.
        shift.setFigures(idz, {1000.00, 100.00, 200.00, 50.00, 100.00, 0});
        // The balance typed beforehand is what a register without a previous Z-report must keep.
        shift.type(idz, {{"SumKassReal", 77.00}});
        shift.station.main->updateRealSum();
        QCOMPARE(shift.closing(idz).asMoney(), Money::fromDouble(expected));
    }

    // A difference that rounds to zero shows as zero, never "-0.00": 0.30 encashed, 0.10 of it
    // corrective, 0.20 in the bags leaves -2.8e-17 in double precision.
    void theControlNeverShowsMinusZero()
    {
        OpenShift shift;
        TfMain &m = *shift.station.main;
        // Built with the system locale's decimal mark so the typed text and the expected control
        // text match what the form uses.
        const QString mark = QLocale::system().decimalPoint();
        // The act carries only a corrective encashment of 0.10.
        shift.setAct(shift.idZ(1), {{}, {}, {}, {}, {}, 0.10, {}, {}});
        m.kassPanels[1]->edit(QStringLiteral("INKASS"))->setText("0" + mark + "30");
        m.memoSumINKASSvsekv->setText("0" + mark + "20");
        m.dovraControl();
        // Both the text and the black colour must show zero, not a negative difference.
        QCOMPARE(m.MemoKONTROL->text(), "0" + mark + "00");
        QCOMPARE(m.MemoKONTROL->styleSheet(), QStringLiteral("color: rgb(0, 0, 0)"));
    }

    // Once the shift is accepted, running the control again must leave the accept button disabled.
    void theArchiveCannotBeAccepted()
    {
        OpenShift shift;
        TfMain &m = *shift.station.main;
        m.btnDataAcceptClick();
        m.dovraControl();
        QVERIFY(!m.btnDataAccept->isEnabled());
    }
};

QTEST_MAIN(TestShiftBalance)
#include "tst_shiftbalance.moc"
