// Two copies of the program on one database file: both work, each sees the other's figures, and
// a store that meets the other's write lock waits for it, or says so and keeps the figure.
#include "deskprocess.h"

#include "support/desktyping.h"
#include "support/station.h"
#include "support/writelock.h"
#include "zreport/zotchet.h"

#include "platform/data/money.h"
#include "platform/ui/application.h"
#include "platform/ui/messages.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The demo station's window on the desk in this process, with an open shift.
class Desk
{
public:
    Desk()
        : typing(*station.main)
    {
    }

    bool open()
    {
        if (!typing.showActive())
            return false;
        typing.openShift(QStringLiteral("101"));
        return station.main->curIdDovra > 0;
    }

    // What the other copy does on the same file, on a connection of its own.
    void otherCopyAccepts(qint32 idDovra)
    {
        station.run(QStringLiteral("update dovra set smLocked = 1 where iddovra = :id"),
                    {{QStringLiteral("id"), idDovra}});
    }
    qint32 otherCopyOpens(const QString &number)
    {
        station.run(QStringLiteral("insert into dovra (DovraDate, DovraNBUKTS, idOperator, smLocked) "
                                   "values (:d, :n, 1, 0)"),
                    {{QStringLiteral("d"), QDate::currentDate()}, {QStringLiteral("n"), number}});
        return station.scalar(QStringLiteral("select max(iddovra) from dovra")).asInteger();
    }
    int openShifts()
    {
        return station.scalar(QStringLiteral("select count(*) from dovra where smLocked = 0")).asInteger();
    }

    // One message, saying another copy changed the shifts and naming what was not written; then
    // the view is built again on the file's shifts.
    void verifyRefused(const QString &unsaved)
    {
        QCOMPARE(messages.texts().size(), 1);
        const QString message = messages.texts().constFirst();
        QVERIFY2(message.contains(QStringLiteral("Другая копия программы")) && message.contains(unsaved),
                 qPrintable(message));
        QCoreApplication::processEvents();
    }

    Field stored(const QString &column)
    {
        return station.scalar(QStringLiteral("select %1 from zotchet where idz = :idz").arg(column),
                              {{QStringLiteral("idz"), station.main->kassPanels[1]->getIdZ()}});
    }

    MessageRecorder messages;
    Station station;
    DeskTyping typing;
};

// A copy of the program in a process of its own, following commands; it reports the shift it
// shows open at its start.
void startServing(DeskProcess &copy, const QString &folder, const QString &shownShift)
{
    copy.start(QStringLiteral("serve"), folder);
    QCOMPARE(copy.readLine(), QStringLiteral("STARTED %1 3").arg(shownShift));
}

// A button pressed from the keyboard, as the cashier presses it with Space.
void press(QPushButton *button)
{
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
}

void quit(DeskProcess &copy)
{
    copy.process.write("quit\n");
    QVERIFY(copy.process.waitForFinished(60000));
    QCOMPARE(copy.process.exitCode(), 0);
}

} // namespace

class TestTwoCopies : public QObject
{
    Q_OBJECT

private slots:
    // Figures typed by turns into two copies, into the same register's Z-report and into another
    // one, and a bag each: neither store undoes the other's, and after a reload each copy shows
    // what the other stored.
    void twoCopiesWorkSideBySide()
    {
        QTemporaryDir dir;
        const QString path = makeStationFolder(dir.path());
        DeskProcess first;
        startServing(first, dir.path(), QStringLiteral("0"));
        const QString shift = first.command(QStringLiteral("open 101"));
        QVERIFY2(shift.startsWith(QStringLiteral("OK ")), qPrintable(shift));
        DeskProcess second;
        startServing(second, dir.path(), shift.mid(3));

        struct Entry
        {
            DeskProcess *copy;
            QString command;
        };
        const QList<Entry> turns = {{&first, "z 1 NalProd 5000.50"}, {&second, "z 1 KredProd 2000.00"},
                                    {&first, "z 1 VNOS 100.00"},     {&second, "z 2 NalProd 300.25"},
                                    {&first, "z 2 INKASS 40.00"},    {&second, "z 1 VINOS 50.00"},
                                    {&first, "bag 11 100"},          {&second, "bag 12 200"}};
        for (const Entry &turn : turns) {
            const QString reply = turn.copy->command(turn.command);
            QVERIFY2(reply.startsWith(QStringLiteral("OK ")), qPrintable(turn.command + u' ' + reply));
        }

        for (DeskProcess *copy : {&first, &second}) {
            QCOMPARE(copy->command(QStringLiteral("reload")), QStringLiteral("OK"));
            const QList<std::pair<QString, QString>> shown = {
                {"1 NalProd", "5000.50"}, {"1 KredProd", "2000.00"}, {"1 VNOS", "100.00"},
                {"1 VINOS", "50.00"},     {"2 NalProd", "300.25"},   {"2 INKASS", "40.00"}};
            for (const auto &[field, value] : shown)
                QCOMPARE(copy->command(QStringLiteral("show ") + field), QStringLiteral("VALUE ") + value);
            QCOMPARE(copy->command(QStringLiteral("bags")), QStringLiteral("VALUE 11|100.00;12|200.00"));
        }
        quit(first);
        quit(second);
        FileLook file(path);
        QCOMPARE(file.integrity(), QStringLiteral("ok"));
        QCOMPARE(file.value("select count(*) from inkasskvit", {}).toInt(), 2);
        QCOMPARE(file.value("select NalProd from zotchet where idz = (select min(idz) from zotchet "
                            "where iddovra = ?)", {shift.mid(3).toInt()}).toLongLong(),
                 Money::fromDouble(5000.5).units());
    }

    // The other copy, started on the same file before either opened a shift, opens one first:
    // this copy opens none beside it and shows the other's.
    void onlyOneOfTwoCopiesOpensTheShift()
    {
        QTemporaryDir dir;
        const QString path = makeStationFolder(dir.path());
        DeskProcess first;
        startServing(first, dir.path(), QStringLiteral("0"));
        DeskProcess second;
        startServing(second, dir.path(), QStringLiteral("0"));

        const QString opened = first.command(QStringLiteral("open 101"));
        QVERIFY2(opened.startsWith(QStringLiteral("OK ")), qPrintable(opened));
        const QString refused = second.command(QStringLiteral("open 102"));
        QVERIFY2(refused.startsWith(QStringLiteral("ERROR ")) && refused.contains(QStringLiteral("Другая копия")),
                 qPrintable(refused));
        // The second copy now shows the first's shift: both type into the same Z-report.
        const QString intoFirst = first.command(QStringLiteral("z 1 KredProd 5.00"));
        QCOMPARE(second.command(QStringLiteral("z 1 NalProd 10.00")), intoFirst);
        quit(first);
        quit(second);
        FileLook file(path);
        QCOMPARE(file.value("select count(*) from dovra", {}).toInt(), 1);
        QCOMPARE(file.value("select DovraNBUKTS from dovra", {}).toString(), QStringLiteral("101"));
    }

    // The other copy accepted the shift this one still shows open: what is typed here is not
    // written into the accepted shift, the cashier is told what was not written, and the view
    // shows the shifts as the file holds them (a new shift to open).
    void anAcceptedShiftTakesNothingFromAStaleView_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("unsaved");
        QTest::newRow("a Z-report figure") << "z" << "«123.45»";
        QTest::newRow("a bag's sum") << "bag" << "сумма сумки";
        QTest::newRow("the shift's number") << "header" << "номер и операторы смены";
        QTest::newRow("the shift's date") << "date" << "дата смены";
        QTest::newRow("the acceptance") << "accept" << "принятие смены";
    }
    void anAcceptedShiftTakesNothingFromAStaleView()
    {
        QFETCH(QString, change);
        QFETCH(QString, unsaved);
        Desk desk;
        QVERIFY(desk.open());
        TfMain &main = *desk.station.main;
        const qint32 shift = main.curIdDovra;
        const qint32 idZ = main.kassPanels[1]->getIdZ();
        desk.typing.typeBag(QStringLiteral("77"), QStringLiteral("100"));
        const auto stored = [&desk](const QString &sql) { return desk.station.scalar(sql); };
        const QString header = QStringLiteral("select DovraNBUKTS || DovraDate from dovra");
        const QString before = stored(header).asString();
        desk.otherCopyAccepts(shift);

        if (change == QStringLiteral("z")) {
            desk.typing.typeZ(1, QStringLiteral("NalProd"), QStringLiteral("123.45"));
        } else if (change == QStringLiteral("bag")) {
            desk.typing.typeBag(QStringLiteral("77"), QStringLiteral("200"));
        } else if (change == QStringLiteral("header")) {
            main.edNSMBUKTS->setText(QStringLiteral("999"));
            desk.typing.revisit(main.edNSMBUKTS);
        } else if (change == QStringLiteral("date")) {
            press(main.btnSMDate);
        } else {
            main.btnDataAccept->setEnabled(true);
            press(main.btnDataAccept);
        }
        desk.verifyRefused(unsaved);

        QCOMPARE(stored(QStringLiteral("select NalProd from zotchet where idz = %1").arg(idZ)).isNull(), true);
        QCOMPARE(stored(QStringLiteral("select count(*) from inkasskvit")).asInteger(), 1);
        QCOMPARE(stored(QStringLiteral("select Summa from inkasskvit")).asMoney(), Money::fromDouble(100));
        QCOMPARE(stored(header).asString(), before);
        QCOMPARE(stored(QStringLiteral("select kkass from dovra")).isNull(), true);
        QCOMPARE(main.curIdDovra, 0);
        QVERIFY(main.rbNewShift->isChecked());
        QVERIFY(main.edNSMBUKTS->text().isEmpty());
    }

    // The other copy accepts the shift in a write still going on when this copy stores: the store
    // waits for that write and then finds the shift accepted. Checked before the wait, the shift
    // would still have been open, and the figure written into the accepted shift after it.
    void aStoreWaitingOnTheOthersAcceptanceIsRefused_data()
    {
        QTest::addColumn<bool>("bag");
        QTest::addColumn<QString>("unsaved");
        QTest::newRow("a Z-report figure") << false << "«123.45»";
        QTest::newRow("a bag's sum") << true << "сумма сумки";
    }
    void aStoreWaitingOnTheOthersAcceptanceIsRefused()
    {
        QFETCH(bool, bag);
        QFETCH(QString, unsaved);
        Desk desk;
        QVERIFY(desk.open());
        desk.typing.typeBag(QStringLiteral("77"), QStringLiteral("100"));
        const QByteArray accept = "update dovra set smLocked = 1 where iddovra = "
                                  + QByteArray::number(desk.station.main->curIdDovra);
        {
            WriteLockHolder other(desk.station.path, 1500, accept);
            QVERIFY(other.held());
            if (bag)
                desk.typing.typeBag(QStringLiteral("77"), QStringLiteral("200"));
            else
                desk.typing.typeZ(1, QStringLiteral("NalProd"), QStringLiteral("123.45"));
        }
        desk.verifyRefused(unsaved);
        QCOMPARE(desk.station.scalar(QStringLiteral("select count(*) from zotchet where NalProd is not null"))
                     .asInteger(), 0);
        QCOMPARE(desk.station.scalar(QStringLiteral("select Summa from inkasskvit")).asMoney(),
                 Money::fromDouble(100));
        QCOMPARE(desk.openShifts(), 0);
    }

    // This copy, not knowing of the other's new shift, would open a second one or reopen the
    // accepted shift beside it: neither happens, and the other's shift is shown, open.
    void noSecondOpenShiftBesideTheOtherCopys_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("a new shift") << false;
        QTest::newRow("the accepted shift reopened") << true;
    }
    void noSecondOpenShiftBesideTheOtherCopys()
    {
        QFETCH(bool, reopen);
        Desk desk;
        desk.station.run(QStringLiteral("insert into dovra (DovraDate, DovraNBUKTS, idOperator, smLocked) "
                                        "values ('2026-12-01 00:00:00', '100', 1, 1)"));
        QVERIFY(desk.typing.showActive());
        TfMain &main = *desk.station.main;
        QCOMPARE(main.curIdDovra, 0);
        if (reopen) {
            main.rbArchive->click();
            QVERIFY(main.btnDataBackToEdit->isEnabled());
        }
        const qint32 others = desk.otherCopyOpens(QStringLiteral("200"));

        if (reopen)
            press(main.btnDataBackToEdit);
        else
            desk.typing.openShift(QStringLiteral("101"));
        desk.verifyRefused(reopen ? QStringLiteral("возврат смены в редактирование")
                                  : QStringLiteral("номер и операторы смены"));

        QCOMPARE(desk.openShifts(), 1);
        QCOMPARE(desk.station.scalar(QStringLiteral("select count(*) from dovra")).asInteger(), 2);
        QCOMPARE(desk.station.scalar(QStringLiteral("select smLocked from dovra where DovraNBUKTS = '100'"))
                     .asBoolean(), true);
        QCOMPARE(main.curIdDovra, others);
        QVERIFY(main.rbNewShift->isChecked());
        QCOMPARE(main.edNSMBUKTS->text(), QStringLiteral("200"));
    }

    // The other copy's write ends within the wait: the store goes through, nothing is shown.
    void aStoreWaitsForTheOtherCopysWrite()
    {
        Desk desk;
        QVERIFY(desk.open());
        {
            WriteLockHolder other(desk.station.path, 1500);
            QVERIFY(other.held());
            desk.typing.typeZ(1, QStringLiteral("NalProd"), QStringLiteral("777.70"));
        }
        QCOMPARE(desk.stored(QStringLiteral("NalProd")).asMoney(), Money::fromDouble(777.7));
        QVERIFY2(desk.messages.texts().isEmpty(), qPrintable(desk.messages.texts().join(u'\n')));
    }

    // The other copy holds its write longer than the program waits: the store says so, the
    // figure stays in its field, and it is stored at the next leave once the lock is gone.
    void aStoreThatOutwaitsTheLockKeepsTheFigure()
    {
        Desk desk;
        QVERIFY(desk.open());
        QLineEdit *sales = desk.typing.zField(1, QStringLiteral("NalProd"));
        {
            WriteLockHolder other(desk.station.path, 600000);
            QVERIFY(other.held());
            desk.typing.typeZ(1, QStringLiteral("NalProd"), QStringLiteral("888.80"));
            QCOMPARE(desk.messages.texts().size(), 1);
            const QString message = desk.messages.texts().constFirst();
            QVERIFY2(message.contains(QStringLiteral("занята")) && message.contains(QStringLiteral("888.80")),
                     qPrintable(message));
            QCOMPARE(desk.stored(QStringLiteral("NalProd")).isNull(), true);
            QCOMPARE(desk.typing.zField(1, QStringLiteral("NalProd"))->text(), QStringLiteral("888.80"));
            QVERIFY(desk.station.main->kassPanels[1]->pending.contains(sales));
        }
        desk.typing.revisit(desk.typing.zField(1, QStringLiteral("VNOS")));
        QCOMPARE(desk.stored(QStringLiteral("NalProd")).asMoney(), Money::fromDouble(888.8));
        QVERIFY(desk.station.main->kassPanels[1]->pending.isEmpty());
        QCOMPARE(desk.messages.texts().size(), 1);
        QCOMPARE(desk.station.scalar(QStringLiteral("PRAGMA integrity_check")).asString(), QStringLiteral("ok"));
    }
};

// Errors raised inside the window's handlers reach the program's own error report.
int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestTwoCopies test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twocopies.moc"
