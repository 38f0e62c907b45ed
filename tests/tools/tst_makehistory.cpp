#include "historywriter.h"
#include "app/backup.h"
#include "documents/shifttexts.h"
#include "refunds/refundqueries.h"
#include "support/shiftfixture.h"

#include "platform/data/connection.h"
#include "platform/data/errors.h"
#include "platform/data/query.h"

#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTest>

// A written history must be one the program itself could have left: every figure passing the
// panel's checks against the register's previous Z-report, every shift's bags balancing its
// encashment, refund receipts adding up to the refunds, and the open last shift complete.
class TestMakeHistory : public QObject
{
    Q_OBJECT

private slots:
    void historyPassesTheProgramsChecks();
    void refusesAFileWithShifts();
    void writesIntoANewerFileWithANote();
};

namespace {

qint64 count(Station &station, const QString &sql)
{
    return station.scalar(sql).asInteger();
}

} // namespace

void TestMakeHistory::historyPassesTheProgramsChecks()
{
    Station station;
    station.main->FormActivate(); // brings the file to the current schema
    HistoryOptions options;
    options.years = 1;
    options.registers = 5;
    options.lastShift = QDate(2025, 6, 30);
    const HistorySummary summary = writeHistory(station.path, options);

    QCOMPARE(summary.shifts, 365);
    QCOMPARE(summary.zReports, 365 * 5);
    QCOMPARE(count(station, "SELECT COUNT(*) FROM KKM WHERE idKKMSost = 1"), 5);
    QCOMPARE(count(station, "SELECT COUNT(*) FROM DOVRA WHERE smLocked = 0"), 1);
    QCOMPARE(count(station, "SELECT MAX(idDOVRA) FROM DOVRA WHERE smLocked = 0"),
             count(station, "SELECT MAX(idDOVRA) FROM DOVRA"));

    // Each Z-report against the register's row before it.
    const QString previous = QStringLiteral(
        "FROM ZOTCHET z INNER JOIN ZOTCHET p ON p.idZ = "
        "(SELECT MAX(q.idZ) FROM ZOTCHET q WHERE q.idKKM = z.idKKM AND q.idZ < z.idZ) "
        "WHERE z.idZSit = 1");
    QCOMPARE(count(station, "SELECT COUNT(*) " + previous), 365 * 5);
    QCOMPARE(count(station, "SELECT COUNT(*) " + previous
                                + " AND p.NarPROD + z.NalProd + z.KredProd <> z.NarPROD"), 0);
    QCOMPARE(count(station, "SELECT COUNT(*) " + previous
                                + " AND p.SumKass + z.NalProd - z.NalVozvrat + z.VNOS - z.VINOS"
                                  " - z.INKASS <> z.SumKass"), 0);
    QCOMPARE(count(station, "SELECT COUNT(*) " + previous + " AND z.NZ <> IFNULL(p.NZ, 0) + 1"), 0);
    // The cash book opens each Z-report with the previous row's closing balance, the base row's
    // included: what the register held.
    QCOMPARE(count(station, "SELECT COUNT(*) " + previous + " AND p.SumKassReal IS NOT p.SumKass"), 0);
    QCOMPARE(count(station, "SELECT COUNT(*) FROM ZOTCHET WHERE SumKass < 0"), 0);

    QCOMPARE(count(station, "SELECT COUNT(*) FROM DOVRA d WHERE "
                            "(SELECT IFNULL(SUM(b.SUMMA), 0) FROM InkassKvit b INNER JOIN Inkass i "
                            " ON i.idInkass = b.idInkass WHERE i.idDOVRA = d.idDOVRA) <> "
                            "(SELECT SUM(z.INKASS) - IFNULL(SUM(k.korrInkass), 0) FROM ZOTCHET z "
                            " LEFT JOIN zkorr k ON k.idZ = z.idZ WHERE z.idDOVRA = d.idDOVRA)"), 0);
    // The receipts of each kind, as the refund window reads them, add up to its refund total.
    Query zReports(&station.dm->ADOConAZSKAS);
    zReports.setSql("SELECT idZ, NalVozvrat, KredStorno FROM ZOTCHET WHERE idZSit = 1");
    zReports.setColumnKind("NalVozvrat", ColumnKind::Money);
    zReports.setColumnKind("KredStorno", ColumnKind::Money);
    zReports.open();
    qint32 withCashRefunds = 0;
    Money cashRefunds;
    for (zReports.first(); !zReports.eof(); zReports.next()) {
        const qint32 idZ = zReports.field("idZ").asInteger();
        const Money cash = zReports.field("NalVozvrat").asMoney();
        QCOMPARE(storedVozvratSum(*station.dm, idZ, true), cash);
        QCOMPARE(storedVozvratSum(*station.dm, idZ, false), zReports.field("KredStorno").asMoney());
        if (cash != Money()) {
            withCashRefunds = idZ;
            cashRefunds = cash;
        }
    }
    QVERIFY(summary.acts > 0 && summary.refunds > 0 && withCashRefunds > 0);

    // A cash KM-3 of the history lists its cash receipts and totals them to the cash refunds.
    const qint32 idDovra = station.scalar("SELECT idDOVRA FROM ZOTCHET WHERE idZ = :z",
                                          {{"z", withCashRefunds}}).asInteger();
    const int kassa = station.scalar("SELECT k.nKass FROM KKM k INNER JOIN ZOTCHET z "
                                     "ON z.idKKM = k.idKKM WHERE z.idZ = :z",
                                     {{"z", withCashRefunds}}).asInteger();
    LastOpenedZ lastZ;
    DocumentContext context{*station.dm, idDovra, kassa, withCashRefunds, lastZ,
                            readShiftTexts(*station.dm, idDovra)};
    const PreparedReport km3 = prepareReport(findDocument("km3-cash")->prepare(context));
    QVERIFY(!storedReceipts(*station.dm, withCashRefunds, true).isEmpty());
    const QString total = QString::asprintf("%12.2f   ", cashRefunds.toDouble())
                              .replace(u'.', QLocale::system().decimalPoint());
    QVERIFY2(pageTexts(km3).split(u'\n').contains(total), qPrintable(total));
    QCOMPARE(count(station, "SELECT COUNT(*) FROM zkorr"), summary.acts);

    // The program opens on the open last shift with all five panels passing their checks.
    Station reopened;
    QVERIFY(copyFileToDir(station.path, reopened.dir.path()));
    reopened.main->FormActivate();
    QCOMPARE(reopened.main->kassPanelCount, 5);
    QVERIFY(reopened.main->btnDataAccept->isEnabled());
}

void TestMakeHistory::refusesAFileWithShifts()
{
    Station station;
    station.main->FormActivate();
    HistoryOptions options;
    options.years = 1;
    options.registers = 2;
    writeHistory(station.path, options);
    const qint64 shifts = count(station, "SELECT COUNT(*) FROM DOVRA");
    QVERIFY_THROWS_EXCEPTION(AppError, writeHistory(station.path, options));
    QCOMPARE(count(station, "SELECT COUNT(*) FROM DOVRA"), shifts);
}

// The tool works on a newer program's file as the program does, with its note on standard error.
void TestMakeHistory::writesIntoANewerFileWithANote()
{
    Station station;
    station.main->FormActivate();
    station.run(QStringLiteral("UPDATE db_version SET version = 5"));
    // The tool writes as the only user of the file, as it does into a station's file.
    station.dm->ADOConAZSKAS.close();
    QProcess tool;
    tool.start(QStringLiteral(MAKE_HISTORY_PROGRAM),
               {"--db", station.path, "--years", "1", "--registers", "1"});
    const bool finished = tool.waitForFinished(120000);
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    QVERIFY2(finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             qPrintable(errors));
    QVERIFY2(errors.startsWith(QStringLiteral("База данных «%1» записана более новой версией "
                                              "программы: версия базы 5, а эта программа знает "
                                              "версию 3.").arg(station.path))
                 && errors.count(u'\n') == 1,
             qPrintable(errors));
    Connection look(QStringLiteral("look"));
    look.open(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(station.path));
    Query query(&look);
    query.setSql(QStringLiteral("SELECT COUNT(*) AS shifts, MAX(version) AS version FROM DOVRA, db_version"));
    query.open();
    QVERIFY(query.field(QStringLiteral("shifts")).asInteger() >= 365);
    QCOMPARE(query.field(QStringLiteral("version")).asInteger(), 5);
}

QTEST_MAIN(TestMakeHistory)
#include "tst_makehistory.moc"
