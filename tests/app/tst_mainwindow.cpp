/*
 * Tests the main window against a Station fixture, which supplies a database, an ini file and a
 * TfMain. Most tests call FormActivate and then check the widgets, the rows through Query or
 * scalar, or the focus path driven by QTest keys. The first activation builds one panel per
 * register, fills both operator lists, loads the newest unlocked shift into the header and adds
 * each register's base Z-report row. Later activations leave the operator lists and the Z-report
 * rows as they were. A failed start leaves kassPanelCount at -1, so the next activation tries
 * again. Other tests cover the Tab order, the document bar, the help previews and the figure still
 * being typed when the program ends.
 */
#include "app/mainwindow.h"
#include "db/datamodule.h"
#include "db/schemaupgrade.h"
#include "support/station.h"
#include "support/whenshown.h"
#include "zreport/zotchet.h"

#include "platform/data/errors.h"
#include "platform/data/money.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/processexit.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QRadioButton>
#include <QRegularExpression>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The working operators the fresh Station shows, in the order both lists must show them; the
// header rows index it by position.
const QStringList workingOperators = {"Белова Светлана Андреевна", "Григорьев Павел Николаевич",
                                      "Никитина Анна Сергеевна"};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void firstActivationOnAFreshStation()
    {
        Station station;
        TfMain &main = *station.main;
        // -1 means the window has not been built yet; aFailedStartIsTriedAgainAtTheNextActivation
        // relies on it staying -1 after a throw.
        QCOMPARE(main.kassPanelCount, -1);
        main.FormActivate();

        QCOMPARE(main.windowTitle(), QStringLiteral("ТРЕЛЬВАНДОР СМЕННЫХ ОТЧЕТОВ (АЗС № 17)"));
        QCOMPARE(SchemaUpgrade(station.dm->ADOConAZSKAS, station.dm->adoq).schemaVersion(), 3);
        QCOMPARE(Station::items(main.ComBoxOper), workingOperators);
        QCOMPARE(Station::items(main.ComBoxOper2), workingOperators);
        QCOMPARE(main.operCount, 3);
        // With no open shift loaded, neither list has a selection and both show the placeholder
        // text.
        for (QComboBox *list : {main.ComBoxOper, main.ComBoxOper2}) {
            QCOMPARE(list->currentIndex(), -1);
            QCOMPARE(list->currentText(), TfMain::chooseOperatorText);
        }
        // 0 means no shift is loaded: the number field is blank and the date field shows today.
        QCOMPARE(main.curIdDovra, 0);
        QVERIFY(main.edNSMBUKTS->text().isEmpty());
        QCOMPARE(main.edSMDate->text(), QDate::currentDate().toString("dd.MM.yyyy"));
        QCOMPARE(main.kassPanelCount, 3);
        QCOMPARE(main.kassPanelsAtBuild, 3);

        // Every register got its base Z-report row.
        Query &adoq = station.dm->adoq;
        // Every base row must have the same narprod, so lo and hi are compared to one value; n
        // proves there is one row for each of the three registers.
        adoq.setSql("select count(*) as n, min(narprod) as lo, max(narprod) as hi from zotchet "
                    "where idzsit = 2 and iddovra is null and sumkass = 0");
        adoq.open();
        QCOMPARE(adoq.field("n").asInteger(), 3);
        QCOMPARE(adoq.field("lo").asInteger(), 11100);
        QCOMPARE(adoq.field("hi").asInteger(), 11100);
        QCOMPARE(station.dm->adoqZposledn.recordCount(), 3);
    }

    // The shift's operator lists read as a person sorts names: Е and Ё together, case ignored.
    void theOperatorListsAreInAlphabeticalOrder()
    {
        Station station;
        // Plain code-point order would put "Ёлкина" before every А-name and the lowercase names
        // after all capitalised ones; the expected list proves case is ignored and Ё sorts beside
        // Е.
        for (const char *name : {"Ёлкина Вера Ивановна", "ежова Мария Петровна", "абрамова Ирина Юрьевна"})
            station.run("insert into azsoper (OperatorFIO, idOperSit) values (:n, 1)", {{"n", name}});
        station.main->FormActivate();
        const QStringList expected = {"абрамова Ирина Юрьевна", "Белова Светлана Андреевна",
                                      "Григорьев Павел Николаевич", "ежова Мария Петровна",
                                      "Ёлкина Вера Ивановна", "Никитина Анна Сергеевна"};
        QCOMPARE(Station::items(station.main->ComBoxOper), expected);
        QCOMPARE(Station::items(station.main->ComBoxOper2), expected);
    }

    void laterActivationsChangeNothing()
    {
        Station station;
        station.main->FormActivate();
        // An operator and a fourth register (nKass 4) are added after the first activation; the
        // second activation must pick up neither, so the list keeps three names and zotchet keeps
        // three rows.
        station.run("insert into azsoper (OperatorFIO, idOperSit) values ('Новая Ольга Игоревна', 1)");
        station.run("insert into kkm (NPROIZV, NREG, nKass, idKKMNazv, idKKMSost) values ('9', '9', 4, 1, 1)");
        station.main->FormActivate();
        QCOMPARE(Station::items(station.main->ComBoxOper), workingOperators);
        Query &adoq = station.dm->adoq;
        adoq.setSql("select count(*) as n from zotchet");
        adoq.open();
        QCOMPARE(adoq.field("n").asInteger(), 3);
    }

    void theLatestOpenShiftFillsTheHeader_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QVariant>("operator1");
        QTest::addColumn<QVariant>("operator2");
        QTest::addColumn<QString>("shown1");
        QTest::addColumn<QString>("shown2");
        QTest::addColumn<QString>("dateButton");
        // Row one: both operators are working ones and the shift is from today, so the date button
        // shows "<<".
        QTest::newRow("today, two working operators")
            << 0 << QVariant(2) << QVariant(3) << workingOperators.at(1) << workingOperators.at(2) << "<<";
        // A null second operator shows the placeholder, and a shift from yesterday turns the date
        // button to ">>".
        QTest::newRow("yesterday, no second operator")
            << 1 << QVariant(1) << QVariant() << workingOperators.at(0) << TfMain::chooseOperatorText << ">>";
        // Key 4 is a dismissed operator, still shown by name though absent from the working list;
        // key 99 matches no operator and is shown as "Оператор №99".
        QTest::newRow("a dismissed operator and an unknown key")
            << 0 << QVariant(4) << QVariant(99) << "Ершов Дмитрий Олегович" << "Оператор №99" << "<<";
    }
    void theLatestOpenShiftFillsTheHeader()
    {
        QFETCH(int, daysAgo);
        QFETCH(QVariant, operator1);
        QFETCH(QVariant, operator2);
        QFETCH(QString, shown1);
        QFETCH(QString, shown2);
        QFETCH(QString, dateButton);
        Station station;
        const QString insert = "insert into dovra (DovraDate, DovraNBUKTS, idOperator, idOperator2, smLocked) "
                               "values (:d, :n, :o1, :o2, :locked)";
        // An older, locked shift goes in first as id 1, so the header must skip it and take the
        // open shift with id 2.
        station.run(insert, {{"d", QDate::currentDate().addDays(-5)}, {"n", "1040"}, {"o1", 1}, {"locked", true}});
        station.run(insert, {{"d", QDate::currentDate().addDays(-daysAgo)}, {"n", "1041"},
                             {"o1", operator1}, {"o2", operator2}, {"locked", false}});
        station.main->FormActivate();
        TfMain &main = *station.main;
        QCOMPARE(main.curIdDovra, 2);
        QCOMPARE(main.edNSMBUKTS->text(), QStringLiteral("1041"));
        QCOMPARE(main.edSMDate->text(), QDate::currentDate().addDays(-daysAgo).toString("dd.MM.yyyy"));
        QCOMPARE(main.btnSMDate->text(), dateButton);
        QCOMPARE(main.ComBoxOper->currentText(), shown1);
        QCOMPARE(main.ComBoxOper2->currentText(), shown2);
        QCOMPARE(station.dm->tabDOVRA.recNo(), 1);
    }

    void aLockedLatestShiftLeavesTheHeaderForANewOne()
    {
        Station station;
        // The only shift is locked, so the header stays empty for a new shift and curIdDovra stays
        // 0.
        station.run("insert into dovra (DovraDate, DovraNBUKTS, idOperator, smLocked) "
                    "values ('2026-12-01 00:00:00', '77', 1, 1)");
        station.main->FormActivate();
        QCOMPARE(station.main->curIdDovra, 0);
        QVERIFY(station.main->edNSMBUKTS->text().isEmpty());
        QCOMPARE(station.main->ComBoxOper->currentText(), TfMain::chooseOperatorText);
    }

    void atMostAHundredOperatorsAreListed()
    {
        Station station;
        // With the three seeded working operators this makes 103, yet both lists and operCount
        // stop at 100.
        for (int i = 0; i < 100; ++i)
            station.run("insert into azsoper (OperatorFIO, idOperSit) values (:n, 1)",
                        {{"n", QStringLiteral("Оператор%1 Имя Отчество").arg(i)}});
        station.main->FormActivate();
        QCOMPARE(station.main->operCount, 100);
        QCOMPARE(station.main->ComBoxOper->count(), 100);
        QCOMPARE(station.main->ComBoxOper2->count(), 100);
    }

    void aFailedStartIsTriedAgainAtTheNextActivation()
    {
        // FormActivate throws DbError and leaves the panels unbuilt. Once the connection string is
        // written to the ini, the same window builds its 3 panels on the next call.
        Station station{QString()}; // no connection string: "NO"
        QVERIFY_THROWS_EXCEPTION(DbError, station.main->FormActivate());
        QCOMPARE(station.main->kassPanelCount, -1);
        station.ini.writeString("DB", "connstr", "Provider=SQLite;Data Source=$(FILENAME);");
        station.main->FormActivate();
        QCOMPARE(station.main->kassPanelCount, 3);
    }

    void enterMovesAlongTheHeader()
    {
        Station station;
        TfMain &main = *station.main;
        main.FormActivate();
        main.show();
        // Key clicks follow keyboard focus, which needs an active window; Return and Down each
        // move one field along the header.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.edNSMBUKTS->setFocus();
        QTest::keyClick(main.edNSMBUKTS, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), main.ComBoxOper);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), main.ComBoxOper2);
        main.edNSMBUKTS->setFocus();
        QTest::keyClick(main.edNSMBUKTS, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), main.ComBoxOper);
        // Up goes back along the window's Tab order: from its first stop to its last one.
        main.edNSMBUKTS->setFocus();
        QTest::keyClick(main.edNSMBUKTS, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), main.dbgDOVRA);
    }

    // Tab goes from the panels through the bags, the shift's buttons, the new-shift or archive
    // choice and the list of shifts round to the number field: every enabled button is reached,
    // and every stop is a control of the window, in sight.
    void tabGoesRoundEveryControl()
    {
        Station station;
        // An open shift dated today with one operator, so the window loads it and its buttons are
        // part of the Tab path.
        station.run(QStringLiteral("insert into dovra (DovraDate, DovraNBUKTS, idOperator, smLocked) "
                                   "values (:d, '17', 1, 0)"),
                    {{QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
        TfMain &main = *station.main;
        main.FormActivate();
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // These buttons are enabled by hand so that the walk must reach them.
        main.btnDataAccept->setEnabled(true);
        main.btnDataBackToEdit->setEnabled(true);

        // The walk starts at the first focus stop of the highest-numbered panel. The limit of 200
        // ends it if edNSMBUKTS is never reached; a repeated stop fails the duplicate check before
        // that.
        QWidget *firstOfPanels = main.kassPanels[main.kassPanelCount]->focusOrder().constFirst();
        firstOfPanels->setFocus();
        QList<QWidget *> stops;
        while (QApplication::focusWidget() != main.edNSMBUKTS && stops.size() < 200) {
            QWidget *stop = QApplication::focusWidget();
            QVERIFY2(main.pnlDovraRed->isAncestorOf(stop) && stop->isVisible(),
                     stop->metaObject()->className());
            QVERIFY2(!stops.contains(stop), qPrintable(stop->objectName()));
            stops.append(stop);
            QTest::keyClick(stop, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), main.edNSMBUKTS);
        // Only the empty box for the first bag exists, and its fields are matched by object name.
        const QList<QLineEdit *> bagFields = main.pnlDovraRed->findChildren<QLineEdit *>(
            QRegularExpression(QStringLiteral("^m\\d+_(NKv|Sum)INKASS$")));
        QCOMPARE(bagFields.size(), 2); // the empty box for the first bag
        const QList<QWidget *> tail{bagFields.at(0), bagFields.at(1), main.btnDataAccept,
                                    main.btnDataBackToEdit, main.rbNewShift, main.dbgDOVRA};
        // Everything after panel 1's correction-act button must be exactly the bag fields, the two
        // shift buttons, the new-shift choice and the shift grid.
        QCOMPARE(stops.mid(stops.indexOf(main.kassPanels[1]->korrAktButton()) + 1), tail);
    }

    void theDocumentBarHasElevenButtons()
    {
        Station station;
        // Every button is 115 by 25 and names its document in the "document" property. It is
        // enabled exactly when findDocument knows that name.
        const QList<QPushButton *> buttons = station.main->pnCallDocuments->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 11);
        QCOMPARE(buttons.first()->text(), QStringLiteral("КМ6 СПР.ОТЧЕТ"));
        QCOMPARE(buttons.last()->text(), QStringLiteral("ВНОС/ВЫНОС(ОБЩ)"));
        for (const QPushButton *button : buttons) {
            QCOMPARE(button->size(), QSize(115, 25));
            const QString document = button->property("document").toString();
            QVERIFY(!document.isEmpty());
            QCOMPARE(button->isEnabled(), findDocument(document) != nullptr);
        }
    }

    // The help menu offers the two sheets after the About window; each opens a one-page preview.
    void theHelpMenuPreviewsTheSheets()
    {
        Station station;
        station.main->FormActivate();
        QMenu *help = nullptr;
        // The help menu is found by its title. The actions after "О ПРОГРАММЕ" (mid(1)) are the
        // sheets.
        for (QAction *action : station.main->menuBar()->actions()) {
            if (action->text() == QStringLiteral("ПОМОЩЬ"))
                help = action->menu();
        }
        QVERIFY(help);
        QStringList texts;
        for (const QAction *action : help->actions())
            texts << action->text();
        QCOMPARE(texts, (QStringList{"О ПРОГРАММЕ", "ПОРЯДОК ОТЧЕТА", "ИНСТРУКЦИЯ"}));

        for (QAction *sheet : help->actions().mid(1)) {
            int pageCount = 0;
            // Declared inside the loop, so each handler serves one sheet. It reads the preview's
            // page count and rejects the dialog, so that trigger() returns.
            WhenShown<QPrintPreviewDialog> look([&](QPrintPreviewDialog *dialog) {
                pageCount = dialog->findChild<QPrintPreviewWidget *>()->pageCount();
                dialog->reject();
            });
            sheet->trigger();
            QCOMPARE(pageCount, 1);
        }
    }

    // "ВЫХОД" ends at once with code 0, and closing the window ends normally: either way a
    // figure still being typed is stored first.
    void theEndKeepsTheFigureBeingTyped_data()
    {
        QTest::addColumn<bool>("byExit");
        QTest::newRow("ВЫХОД") << true;
        QTest::newRow("window closed") << false;
    }
    void theEndKeepsTheFigureBeingTyped()
    {
        QFETCH(bool, byExit);
        Station station;
        TfMain &main = *station.main;
        main.FormActivate();
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.edNSMBUKTS->setText("9001");
        main.ComBoxOper->setCurrentIndex(0);
        main.FromDovraToZ(main.ComBoxOper);
        QLineEdit *sales = main.kassPanels[1]->edit("NalProd");
        sales->setFocus(Qt::TabFocusReason);
        // "123" is typed into the focused sales field and the field is not left, so the figure is
        // in the field only; the end of the program must store it.
        QTest::keyClicks(sales, "123");

        // Starts at -1 so that an exit that never halts fails the comparison with 0.
        int code = -1;
        if (byExit) {
            QAction *exit = nullptr;
            for (QAction *menu : main.menuBar()->actions())
                if (menu->text() == QStringLiteral("РЕКВИЗИТЫ"))
                    for (QAction *item : menu->menu()->actions())
                        if (item->text() == QStringLiteral("ВЫХОД"))
                            exit = item;
            QVERIFY(exit);
            // The halt handler becomes a throw of HaltRequested, so the exit is caught here
            // instead of ending the test process; the previous handler is put back afterwards.
            const HaltHandler previous = setHaltHandler([](int exitCode) { throw HaltRequested{exitCode}; });
            // Emitted rather than triggered: the halt's exception must not unwind through
            // QAction's own code, which is not exception-safe.
            try {
                emit exit->triggered();
            } catch (const HaltRequested &halt) {
                code = halt.exitCode;
            }
            setHaltHandler(previous);
            QCOMPARE(code, 0);
        } else {
            // close() returning true means the window let itself be closed.
            QVERIFY(main.close());
        }
        // Either way, the panel's Z-report row must hold the 123 that was typed.
        QCOMPARE(station.scalar("select NalProd from zotchet where idz = :idz",
                                {{"idz", main.kassPanels[1]->getIdZ()}}).asMoney(),
                 Money::fromDouble(123));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
