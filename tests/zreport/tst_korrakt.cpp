/*
 * Tests the correction act window TKorrAkt of a Z-report by driving it with key clicks. Desk gives
 * a station with one stored Z-report and opens the act on it, while LoadedShift gives a shift
 * whose register panel is loaded. Each test types through whatever widget has the focus. It then
 * checks the act's zkorr row, the field texts and the boxes the MessageRecorder caught. In the
 * data tables, amounts use "," for the decimal mark, and withMark turns it into the system's mark.
 */
#include "loadedshift.h"
#include "zreport/korrakt.h"
#include "support/hostiletexts.h"
#include "support/shiftfixture.h"

#include "platform/data/money.h"
#include "platform/report/reportoutput.h"
#include "platform/ui/application.h"
#include "platform/ui/messages.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// This program runs once under the C locale and once under ru_RU (see CMakeLists.txt): amounts
// are typed and shown with the system's decimal separator. In the tables below "," stands for it.

namespace {

// Replaces every comma, not only a decimal one. keyFilters therefore compares Memo_nakt's expected
// text without it, because commas in an act number are plain text.
QString withMark(QString text)
{
    return text.replace(u',', QLocale::system().decimalPoint());
}

// A key as the operator types it: "\r" is Enter, "\b" Backspace; letters of any alphabet.
void press(QWidget *target, QChar key)
{
    // A key with a Latin-1 form goes through keyClick as a char. A Cyrillic letter has none
    // (toLatin1 gives 0), so it is sent as a key event of Qt::Key_unknown that carries only its
    // text.
    if (key == u'\r')
        QTest::keyClick(target, Qt::Key_Return);
    else if (key == u'\b')
        QTest::keyClick(target, Qt::Key_Backspace);
    else if (key.toLatin1() != 0)
        QTest::keyClick(target, key.toLatin1());
    else
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(key), Qt::NoModifier);
}

void typeKeys(const QString &keys)
{
    // Each key goes to the widget focused at that moment. After an Enter moves the focus, the
    // following keys reach the next field, as "7\r\r" relies on.
    for (const QChar key : keys)
        press(QApplication::focusWidget(), key);
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// The demo station's database, connected and upgraded, with one stored Z-report.
class Desk
{
public:
    Desk()
    {
        station.dm->connectDatabase(station.ini);
        station.run(QStringLiteral("insert into zotchet (idKKM, idDOVRA) values (1, 1)"));
        idZ = station.scalar(QStringLiteral("select max(idZ) from zotchet")).asInteger();
    }

    // The act of a Z-report, shown as the panel's button shows it (owned by a widget of the
    // main window) and ready for keys.
    TKorrAkt *open(qint32 z)
    {
        // Assigning a new act destroys the one opened before. The window has a parent in the main
        // window, so it shows as the panel's button would show it.
        act = std::make_unique<TKorrAkt>(station.main->pnlDovraRed);
        act->setIdZ(z);
        act->show();
        QApplication::setActiveWindow(act.get());
        // Null when the window does not become active within qWaitForWindowActive's wait. The
        // tests verify the result before using it.
        return QTest::qWaitForWindowActive(act.get()) ? act.get() : nullptr;
    }
    TKorrAkt *open() { return open(idZ); }

    QLineEdit *edit(const QString &name) const { return act->findChild<QLineEdit *>(name); }

    Field stored(const QString &column)
    {
        // Only the id is bound: the column name goes into the SQL text, and the tests pass fixed
        // names.
        return station.scalar(QStringLiteral("select %1 from zkorr where idz = :idz").arg(column),
                              {{QStringLiteral("idz"), idZ}});
    }

    // Counts every zkorr row, not only this Z-report's. The Desk stores a single Z-report, so the
    // count shows whether its act row was made once.
    qint32 actRows()
    {
        return station.scalar(QStringLiteral("select count(*) from zkorr")).asInteger();
    }

    // Declared first, so it is in place before the station and any window exist, and it is
    // destroyed after them.
    MessageRecorder messages;
    Station station;
    qint32 idZ = 0;
    // Declared after station, so it is destroyed first, while its parent widget still exists.
    std::unique_ptr<TKorrAkt> act;
};

// The order in which Enter moves the focus, starting from the act number. With nine entries, nine
// presses from Memo_nakt visit the other eight fields and then Button1.
const QStringList focusOrder{"Memo_nakt", "Memo_nal", "Memo_bnalkaknal", "Memo_nalkakbnal",
                             "Memo_vbnalkaknal", "Memo_vnalkakbnal", "memo_KorrInkass",
                             "memo_KorrVinos", "memo_KorrVnos"};

} // namespace

class TstKorrAkt : public QObject
{
    Q_OBJECT

private slots:
    // A pasted act number is stored as the field keeps it when the field is left; nothing else in
    // the file changes, and the documents of the shift still prepare with it.
    void aPastedActNumberIsStoredAsTheFieldKeepsIt_data() { addHostileTextRows(); }
    // The act row already exists once the window shows, so before is taken after opening. Storing
    // NAkt must then leave the schema and the row counts as they were. keptText gives what a line
    // edit of that maxLength holds after the paste.
    void aPastedActNumberIsStoredAsTheFieldKeepsIt()
    {
        QFETCH(QString, text);
        MessageRecorder messages;
        ShiftFixture fixture;
        const QDate day(2024, 3, 15);
        const qint32 idDovra = fixture.addShift(day, QStringLiteral("17"));
        const qint32 idZ = fixture.addZReport(idDovra, 1, {{QStringLiteral("ZDate"), QDateTime(day, QTime(8, 0))},
                                                           {QStringLiteral("NalProd"), 100.0}});
        TKorrAkt act(fixture.station.main->pnlDovraRed);
        act.setIdZ(idZ);
        act.show();
        QApplication::setActiveWindow(&act);
        QVERIFY(QTest::qWaitForWindowActive(&act));
        Connection &connection = fixture.station.dm->ADOConAZSKAS;
        const QString before = schemaAndCounts(connection);

        QCOMPARE(focused(), act.Memo_nakt);
        pasteInto(act.Memo_nakt, text);
        const QString kept = keptText(text, act.Memo_nakt->maxLength());
        QCOMPARE(act.Memo_nakt->text(), kept);
        QTest::keyClick(act.Memo_nakt, Qt::Key_Return);
        QCOMPARE(focused(), act.Memo_nal);
        QCOMPARE(fixture.station.scalar(QStringLiteral("select NAkt from zkorr where idz = :z"),
                                        {{QStringLiteral("z"), idZ}}).asString(),
                 kept);
        QCOMPARE(schemaAndCounts(connection), before);
        act.reject();
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(documentFailures(fixture, idDovra, 1), QString());
    }

    // Opening creates the zkorr row for the Z-report. Opening again finds that row and must not
    // add another, so actRows stays 1.
    void actRowIsCreatedOnce()
    {
        Desk desk;
        TKorrAkt *act = desk.open();
        QVERIFY(act);
        QCOMPARE(act->windowTitle(), "Корректирующий акт");
        QVERIFY(act->isModal());
        QCOMPARE(desk.actRows(), 1);
        QCOMPARE(desk.stored("idz").asInteger(), desk.idZ);
        QCOMPARE(act->Memo_nakt->text(), QString());
        QCOMPARE(act->Memo_nal->text(), QString()); // no actual cash stated
        // mid(2) skips the first two edits, the act number and actual cash checked above. Every
        // other amount shows zero.
        for (QLineEdit *amount : act->edits().mid(2))
            QCOMPARE(amount->text(), withMark("0,00"));
        QCOMPARE(focused(), act->Memo_nakt);
        QVERIFY(act->Button1->isEnabled());
        QVERIFY(!act->Button2->isEnabled());
        act->accept();

        QVERIFY(desk.open());
        QCOMPARE(desk.actRows(), 1);
        QVERIFY(desk.messages.texts().isEmpty());
    }

    void noActWithoutItsZReport_data()
    {
        QTest::addColumn<qint32>("idZOffset");
        QTest::addColumn<QString>("setUp");

        // An offset of -1 stands for id 0, a panel with no Z-report row yet. An offset of 100
        // points past the one stored row. The trigger's RAISE(IGNORE) lets the insert into zkorr
        // succeed without adding a row.
        QTest::newRow("panel not loaded yet") << qint32(-1) << QString();
        QTest::newRow("no such Z-report") << qint32(100) << QString();
        QTest::newRow("insert reports no row")
            << qint32(0)
            << "create trigger noAct before insert on zkorr begin select raise(ignore); end";
    }

    void noActWithoutItsZReport()
    {
        QFETCH(qint32, idZOffset);
        QFETCH(QString, setUp);
        Desk desk;
        if (!setUp.isEmpty())
            desk.station.run(setUp);
        // Offsets count from the stored Z-report's id. With idZ 4, for example, an offset of 100
        // asks for row 104, which does not exist.
        const qint32 z = idZOffset < 0 ? 0 : desk.idZ + idZOffset;

        desk.act = std::make_unique<TKorrAkt>(desk.station.main->pnlDovraRed);
        desk.act->setIdZ(z);
        desk.act->show();
        // The act closes itself after showing when it cannot have its row, so the test waits for
        // it to hide. It must then have shown creationFailedText, been rejected and left zkorr
        // empty.
        QTRY_VERIFY(!desk.act->isVisible());
        QCOMPARE(desk.messages.texts(), QStringList{TKorrAkt::creationFailedText});
        QCOMPARE(desk.act->result(), int(QDialog::Rejected));
        QCOMPARE(desk.actRows(), 0);
    }

    void keyFilters_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");

        QTest::newRow("twelve digits at most") << "Memo_nal" << "" << 0 << 0 << "1234567890123" << "123456789012";
        QTest::newRow("comma into empty is the mark") << "Memo_nal" << "" << 0 << 0 << "," << ",";
        QTest::newRow("point is the mark") << "Memo_nal" << "12" << 2 << 0 << ".5" << "12,5";
        QTest::newRow("two digits after the mark") << "Memo_nal" << "" << 0 << 0 << "1,234" << "1,23";
        QTest::newRow("mark with three digits after it") << "Memo_nal" << "12345" << 2 << 0 << "," << "12345";
        // "12345" with the caret at 3 takes the mark, because two characters follow: "123,45". At
        // caret 2, three follow, and the mark is refused.
        QTest::newRow("mark before the last two") << "Memo_nal" << "12345" << 3 << 0 << "," << "123,45";
        QTest::newRow("second mark") << "Memo_nal" << "1,5" << 3 << 0 << "." << "1,5";
        // As in the register panel: no second mark while the text has one, selected or not, and
        // none with more than two characters behind the caret in the whole text.
        QTest::newRow("mark typed over the shown amount") << "Memo_nal" << "0,00" << 0 << 4 << ",5" << "5";
        QTest::newRow("mark in place of a selected one") << "Memo_nal" << "12,34" << 2 << 2 << "." << "12,34";
        // The count runs from the selection's start across the whole text, selected characters
        // included. Here "345" follows position 2, so the mark is refused even though it would
        // replace them.
        QTest::newRow("mark into a selection") << "Memo_nal" << "12345" << 2 << 3 << "," << "12345";
        // Only "45" follows position 3, so the mark replaces the selection and nothing remains
        // after it: "123,".
        QTest::newRow("mark over the last two selected") << "Memo_nal" << "12345" << 3 << 2 << "," << "123,";
        QTest::newRow("letters, signs and blanks") << "Memo_nal" << "" << 0 << 0 << "a-+ x=" << "";
        QTest::newRow("digits in front of the mark") << "Memo_nal" << "12,34" << 0 << 0 << "9" << "912,34";
        // Twelve digits reach the limit, so a 9 typed in front is refused. Replacing the last two
        // selected digits with "34" keeps the text at twelve.
        QTest::newRow("the whole rest counts") << "memo_KorrVnos" << "123456789012" << 0 << 0 << "9" << "123456789012";
        QTest::newRow("typing over the selection") << "memo_KorrVnos" << "123456789012" << 0 << 12 << "5" << "5";
        QTest::newRow("selection leaves room") << "Memo_nal" << "123456789012" << 10 << 2 << "34" << "123456789034";
        QTest::newRow("backspace") << "Memo_nal" << "12,3" << 4 << 0 << "\b" << "12,";
        QTest::newRow("act number takes any text") << "Memo_nakt" << "" << 0 << 0 << "А-17/б, x." << "А-17/б, x.";
        QTest::newRow("act number at most 15") << "Memo_nakt" << "" << 0 << 0 << "12345678901234567" << "123456789012345";
    }

    void keyFilters()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, keys);
        QFETCH(QString, expected);

        Desk desk;
        QVERIFY(desk.open());
        QLineEdit *field = desk.edit(edit);
        // The focus comes first because entering a field selects it whole. The selection the row
        // asks for is set afterwards so that it is not overridden.
        field->setFocus(Qt::TabFocusReason);
        field->setText(withMark(text));
        field->setSelection(selStart, selLength);
        typeKeys(keys);
        QCOMPARE(field->text(), edit == "Memo_nakt" ? expected : withMark(expected));
    }

    void enterAndArrowsFollowTheForm()
    {
        Desk desk;
        TKorrAkt *act = desk.open();
        QVERIFY(act);
        QStringList visited{focused()->objectName()};
        // One Enter per entry of focusOrder. visited starts with Memo_nakt, so it ends with the
        // eight other fields and Button1.
        for (int i = 0; i < focusOrder.size(); ++i) {
            QTest::keyClick(focused(), Qt::Key_Return);
            visited << focused()->objectName();
        }
        // Enter goes on to the act's "Печать" and no further.
        QCOMPARE(visited, focusOrder + QStringList{"Button1"});
        // A further Enter on Button1 keeps the focus there.
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused(), act->Button1);
        act->memo_KorrVnos->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), act->memo_KorrVinos);
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(focused(), act->memo_KorrVnos);
        // The field entered is selected whole, so typing replaces it.
        QCOMPARE(act->memo_KorrVnos->selectedText(), act->memo_KorrVnos->text());
    }

    void fieldIsStoredWhenLeft_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QVariant>("value");

        // "\b,5": entering selects the shown amount whole, Backspace clears it, and ",5" leaves
        // 0,5, stored as 0.5 rubles. A lone mark stores 0, and an emptied field stores null (an
        // invalid QVariant).
        const auto money = [](double rubles) { return QVariant::fromValue(Money::fromDouble(rubles)); };
        QTest::newRow("act number") << "Memo_nakt" << "NAkt" << "17-А" << QVariant("17-А");
        QTest::newRow("cash in the register") << "Memo_nal" << "nal" << "1234,5" << money(1234.5);
        QTest::newRow("card sold as cash") << "Memo_bnalkaknal" << "BnalKakNal" << "100" << money(100);
        QTest::newRow("cash sold as card") << "Memo_nalkakbnal" << "nalKakBnal" << "\b,5" << money(0.5);
        QTest::newRow("card refunded as cash") << "Memo_vbnalkaknal" << "vBnalKakNal" << "7,25" << money(7.25);
        QTest::newRow("cash refunded as card") << "Memo_vnalkakbnal" << "vNalKakBnal" << "3" << money(3);
        QTest::newRow("encashment") << "memo_KorrInkass" << "korrInkass" << "500" << money(500);
        QTest::newRow("cash taken out") << "memo_KorrVinos" << "korrVinos" << "20,1" << money(20.1);
        QTest::newRow("lone mark") << "memo_KorrVnos" << "korrVnos" << "\b," << money(0);
        QTest::newRow("act number emptied") << "Memo_nakt" << "NAkt" << "\b" << QVariant();
        QTest::newRow("amount emptied") << "Memo_nal" << "nal" << "\b" << QVariant();
    }

    void fieldIsStoredWhenLeft()
    {
        QFETCH(QString, edit);
        QFETCH(QString, column);
        QFETCH(QString, keys);
        QFETCH(QVariant, value);

        Desk desk;
        // The row is made beforehand with NAkt 'old' and nal 990000 (99 rubles at
        // ten-thousandths). Each row of data thus shows that leaving the field overwrote the
        // stored value.
        desk.station.run(QStringLiteral("insert into zkorr (idz, NAkt, nal) values (:z, 'old', 990000)"),
                         {{QStringLiteral("z"), desk.idZ}});
        QVERIFY(desk.open());
        QLineEdit *field = desk.edit(edit);
        field->setFocus(Qt::TabFocusReason);
        typeKeys(keys);
        // The text is read before Tab, so an equal text afterwards shows that leaving the field
        // does not reformat it to two decimals.
        const QString typed = field->text();
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(field != focused());

        QCOMPARE(desk.stored(column).value(), value);
        QCOMPARE(field->text(), typed); // stored as typed, not reformatted
        QCOMPARE(desk.actRows(), 1);
        QVERIFY(desk.messages.texts().isEmpty());
    }

    // Typing the act number and going on with Enter passes the actual cash: no cash is stated,
    // so the computed closing balance of the Z-report stands.
    void passingTheActualCashStatesNone()
    {
        Desk desk;
        TKorrAkt *act = desk.open();
        QVERIFY(act);
        // "7" goes into the act number. The first Enter stores it and moves to Memo_nal, and the
        // second passes the empty actual cash on to Memo_bnalkaknal, so nal stays null.
        typeKeys("7\r\r");
        QCOMPARE(focused(), act->Memo_bnalkaknal);
        act->accept();
        QCOMPARE(desk.stored("NAkt").asString(), "7");
        QVERIFY(desk.stored("nal").isNull());
        QVERIFY(desk.open());
        QCOMPARE(desk.act->Memo_nal->text(), QString());
    }

    void reopenedActShowsItsValues()
    {
        Desk desk;
        // Amounts are stored in ten-thousandths of a ruble. 12345000 shows as 1234,50, a null
        // korrInkass shows as 0,00, and 25 is 0.0025 rubles, which two decimals show as 0,00.
        desk.station.run(QStringLiteral("insert into zkorr (idz, NAkt, nal, korrInkass, korrVinos) "
                                        "values (:z, 'A1', 12345000, null, 25)"),
                         {{QStringLiteral("z"), desk.idZ}});
        TKorrAkt *act = desk.open();
        QVERIFY(act);
        QCOMPARE(act->Memo_nakt->text(), "A1");
        QCOMPARE(act->Memo_nal->text(), withMark("1234,50"));
        QCOMPARE(act->memo_KorrInkass->text(), withMark("0,00"));
        QCOMPARE(act->memo_KorrVinos->text(), withMark("0,00")); // 0.0025 rubles
        // Leaving an emptied amount stores null; the actual cash then shows empty next time.
        act->Memo_nal->setFocus(Qt::TabFocusReason);
        // The entered field is selected whole, so one Backspace empties it. Return leaves the
        // field, which stores the empty amount as null.
        QTest::keyClick(focused(), Qt::Key_Backspace);
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(desk.stored("nal").isNull());
        act->accept();
        QVERIFY(desk.open());
        QCOMPARE(desk.act->Memo_nal->text(), QString());
    }

    // The field being typed in when the window closes is never left: closing stores it.
    void closingStoresTheFieldBeingTyped_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Escape") << false;
        QTest::newRow("close box") << true;
    }

    void closingStoresTheFieldBeingTyped()
    {
        QFETCH(bool, closeBox);
        Desk desk;
        TKorrAkt *act = desk.open();
        QVERIFY(act);
        act->memo_KorrInkass->setFocus(Qt::TabFocusReason);
        typeKeys("75");
        // Neither Escape nor the close box moves the focus out of the field first. The act itself
        // stores the typed 75 as it closes.
        if (closeBox)
            act->close();
        else
            QTest::keyClick(focused(), Qt::Key_Escape);
        QVERIFY(!act->isVisible());
        QCOMPARE(desk.stored("korrInkass").asMoney(), Money::fromDouble(75));
    }

    // A pasted text that is no number is not stored; the window does not close over it.
    void textThatIsNoNumberIsNotStored()
    {
        Desk desk;
        TKorrAkt *act = desk.open();
        QVERIFY(act);
        act->Memo_nal->setFocus(Qt::TabFocusReason);
        // setText bypasses the key filter, as a paste does.
        act->Memo_nal->setText("12abc");
        QTest::keyClick(act->Memo_nal, Qt::Key_Return);
        QCOMPARE(desk.messages.messages().size(), 1);
        QCOMPARE(desk.messages.messages().constFirst().first, MessageKind::Error);
        QVERIFY(desk.messages.texts().constFirst().contains("12abc"));
        QVERIFY(desk.stored("nal").isNull());

        act->Memo_nal->setFocus(Qt::TabFocusReason);
        // Closing tries to store the focused field again and fails with a second error box, so the
        // window stays open. Once the field holds a valid amount, the same close succeeds and
        // stores 12.5.
        act->close();
        QVERIFY(act->isVisible());
        QCOMPARE(desk.messages.messages().size(), 2);

        act->Memo_nal->setText(withMark("12,5"));
        act->close();
        QVERIFY(!act->isVisible());
        QCOMPARE(desk.stored("nal").asMoney(), Money::fromDouble(12.5));
    }

    // As the panel's button does it: the act, then the shift's control figures with it.
    void correctionReachesTheShiftBalance()
    {
        LoadedShift shift;
        TfMain &main = *shift.station.main;
        main.curIdDovra = shift.idDovra;
        {
            // Made on the panel itself, as its button does. It goes out of scope, so it is
            // destroyed, before dovraControl recomputes the shift.
            TKorrAkt act(shift.panel);
            act.setIdZ(shift.panel->getIdZ());
            act.show();
            QApplication::setActiveWindow(&act);
            QVERIFY(QTest::qWaitForWindowActive(&act));
            act.memo_KorrInkass->setFocus(Qt::TabFocusReason);
            typeKeys("500,5");
            act.accept();
        }
        // After the act stores 500,50 as its encashment correction, the shift is expected to show
        // that sum as its correction total and -500,50 as its control figure.
        main.dovraControl();
        QCOMPARE(main.MemoINKASSKorrcommon->text(), withMark("500,50"));
        QCOMPARE(main.MemoKONTROL->text(), withMark("-500,50"));
    }

    // "Печать" prints the revenue act of the panel's Z-report at once, with what was just typed;
    // no preview opens.
    void printGoesStraightToThePrinter()
    {
        LoadedShift shift;
        TfMain &main = *shift.station.main;
        main.curIdDovra = shift.idDovra;
        TKorrAkt act(shift.panel);
        act.setIdZ(shift.panel->getIdZ());
        act.show();
        QApplication::setActiveWindow(&act);
        QVERIFY(QTest::qWaitForWindowActive(&act));
        act.Memo_nakt->setFocus(Qt::TabFocusReason);
        // "17" is typed with the focus still in Memo_nakt. The print must see it, which is checked
        // through adoqKAkt's nakt.
        typeKeys("17");

        // A preview would wait for the user: it is noted and closed.
        QStringList previews;
        QTimer watch;
        // Polls every 20 ms while the click runs. Any other modal widget is named and closed so
        // that the click can return, and an empty list shows that no preview opened.
        connect(&watch, &QTimer::timeout, &act, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != &act) {
                previews << modal->metaObject()->className();
                modal->close();
            }
        });
        watch.start(20);
        PrintRecorder printed;
        QTest::mouseClick(act.Button1, Qt::LeftButton);
        watch.stop();

        QCOMPARE(previews, QStringList());
        QCOMPARE(printed.jobs().size(), 1);
        QVERIFY2(printed.documentNames().first().startsWith(
                     QStringLiteral("Акт об определении выручки ККМ ")),
                 qPrintable(printed.documentNames().first()));
        // Printing leaves the act open.
        QVERIFY(act.isVisible());
        QCOMPARE(shift.station.dm->adoqKAkt.field(QStringLiteral("nakt")).asString(), "17");
        QCOMPARE(main.lastOpenedZ.manufacturerNumber, QStringLiteral("00112233"));
    }
};

// Errors raised inside the window's handlers reach the program's own error report.
int main(int argc, char *argv[])
{
    // Builds the program's Application instead of using QTEST_MAIN, which would create a plain
    // QApplication. qExec then runs the slots under it.
    Application app(argc, argv);
    TstKorrAkt test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_korrakt.moc"
