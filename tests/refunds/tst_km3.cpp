/*
 * Qt Test cases that drive the refund receipts window (TfKM3) through a RefundDesk fixture. Each
 * test builds a desk with cash and card refund totals, optionally adds stored receipts and scratch
 * rows, opens the window for the desk's register, and types keys to whatever widget has the focus.
 * It then checks the grid cells, the text, colour and boldness of the two status lines, and the
 * receipts the desk reports as stored or held in scratch rows. Later cases cover preview and
 * print, a write-back refused by an SQLite trigger, pasted texts, the layouts printKM3 returns,
 * and the bar and panel buttons of a loaded shift.
 */
#include "refunddesk.h"
#include "support/hostiletexts.h"
#include "support/whenshown.h"

#include "refunds/km3.h"
#include "zreport/loadedshift.h"

#include "platform/report/reportoutput.h"
#include "platform/ui/datagrid.h"

#include <QAbstractItemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// Colour expected of a status line that reads "V"; the tests read it from the label's WindowText
// palette entry.
const QColor green(32, 192, 32);
// Colour expected of the active cash line while it still reports a difference from the total.
const QColor enteredCash(192, 32, 32);
const QColor storedCash(210, 128, 128);

// Shows the window for the desk's first register, active, as the operator sees it.
bool open(TfKM3 &window, RefundDesk &desk)
{
    // The context is given before showing, in the same order withoutRefundsTheWindowClosesItself
    // uses before exec().
    window.setContext(desk.context());
    window.show();
    // The window is made active because every key helper below sends to
    // QApplication::focusWidget(), which has nothing to return unless a widget of this application
    // holds the focus.
    QApplication::setActiveWindow(&window);
    // Returns false if activation does not come, and callers wrap the call in QVERIFY so the test
    // stops there.
    return QTest::qWaitForWindowActive(&window);
}

// Keys as the operator types them, to whatever has the focus: "\n" is Enter.
void type(const QString &keys)
{
    // The target is looked up again for each key because Enter moves the grid's cursor and its
    // cell editor, so the focus widget changes in the middle of a string.
    for (const QChar key : keys) {
        QWidget *target = QApplication::focusWidget();
        if (key == u'\n')
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::keyClick(target, key.toLatin1());
    }
}

// Sends one non-text key (arrows, Tab, Backspace) to the current focus widget, as the operator's
// next key would go.
void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// A receipt typed from the number cell: number, Enter, sum, Enter.
void enter(const QString &number, const QString &sum)
{
    // For example enter("101", "100.00") sends "101\n100.00\n". The final Enter leaves the cursor
    // on the number cell of a new row, so repeated calls fill consecutive rows.
    type(number + u'\n' + sum + u'\n');
}

QString cell(const TfKM3 &window, int row, int column)
{
    // Uses the display role, so sums come back grouped (e.g. "1 234.50"); the edit role gives the
    // plain form.
    return window.dbgXVozvrat->model()->index(row, column).data().toString();
}

int rows(const TfKM3 &window)
{
    return window.dbgXVozvrat->model()->rowCount();
}

QColor colour(const QLabel *label)
{
    // Status-line colour is the WindowText colour of the label's palette.
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Slots paired with a _data slot run once for each row that slot adds.
class TestKM3 : public QObject
{
    Q_OBJECT

private slots:
    void statusLinesCompareTheReceiptsWithTheTotal_data();
    void statusLinesCompareTheReceiptsWithTheTotal();
    void cardOnlyOpensInCardModeAndStoresNothing();
    void withoutRefundsTheWindowClosesItself();
    void sumsShowGroupedAndAreEditedPlain();
    void receiptsWithoutNumberAreNumbered();
    void aRowWithoutNumberIsNumberedAlikeHoweverItIsLeft();
    void blankRowsAreNeverStored();
    void deletingTheSecondOfThreeRenumbers();
    void switchingKindsStoresTheKindLeft();
    void showThenPrintStoresEachReceiptOnce();
    void aFailedWriteBackOnClosingIsShownAndKept();
    void aPastedNumberIsStoredAsTheEditorKeepsIt_data();
    void aPastedNumberIsStoredAsTheEditorKeepsIt();
    void printKM3PrintsTheKindsOfAnAcceptedWindow_data();
    void printKM3PrintsTheKindsOfAnAcceptedWindow();
    void barAndPanelOpenTheWindowForTheCurrentRegister_data();
    void barAndPanelOpenTheWindowForTheCurrentRegister();
};

void TestKM3::statusLinesCompareTheReceiptsWithTheTotal_data()
{
    QTest::addColumn<QStringList>("sums");
    QTest::addColumn<QString>("line");
    // 100.00 + 50 equals the 150 total, so the line reads "V". The second row writes the sum with
    // a comma to show both decimal marks are accepted.
    QTest::newRow("all entered") << QStringList{"100.00", "50"} << QStringLiteral("V");
    QTest::newRow("one missing") << QStringList{"100,00"} << amount("не введено 50.00 руб");
    // 100 + 50 + 10 is 160 against 150, which reports 10.00 too many.
    QTest::newRow("one too many") << QStringList{"100", "50.00", "10"}
                                  << amount("введено лишних 10.00 руб");
}

// Cash total 150,00; the receipts typed are stored and the cash line tells the difference.
void TestKM3::statusLinesCompareTheReceiptsWithTheTotal()
{
    QFETCH(QStringList, sums);
    QFETCH(QString, line);
    // The first argument is the cash refund total and the second the card total, as
    // printKM3PrintsTheKindsOfAnAcceptedWindow passes them.
    RefundDesk desk(150, 0);
    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));
    QVERIFY(window.nalMode);
    QCOMPARE(window.lblDeltaN->text(), amount("не введено 150.00 руб"));

    // Receipt numbers run 101, 102, … so the first grid row can be checked after closing.
    for (int i = 0; i < sums.size(); ++i)
        enter(QString::number(101 + i), sums.at(i));
    QCOMPARE(window.lblDeltaN->text(), line);
    // Only a "V" line is green; any difference shows in the entered-cash colour.
    QCOMPARE(colour(window.lblDeltaN), line == QLatin1String("V") ? green : enteredCash);
    // Cash is the kind being edited, so its line and its caption are bold.
    QVERIFY(window.lblDeltaN->font().bold() && window.lblDeltaLN->font().bold());
    // The card line is the other kind, as stored: nothing to enter, in normal type.
    QCOMPARE(window.lblDeltaBN->text(), QStringLiteral("V"));
    QVERIFY(!window.lblDeltaBN->font().bold() && !window.lblDeltaLBN->font().bold());

    // Rejecting still writes the receipts back: the stored cash receipts match the scratch table
    // read in NStroki order, and the grid keeps its rows after closing.
    window.reject();
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(desk.stored(true).size(), sums.size());
    QCOMPARE(desk.stored(true), desk.texts(QStringLiteral(
                                    "SELECT NVCheka, SVCheka FROM xVozvrat ORDER BY NStroki")));
    QCOMPARE(cell(window, 0, 0), QStringLiteral("101"));
}

// A register with card refunds only: card mode, no choice, and the scratch rows another
// register left behind are not stored by opening.
void TestKM3::cardOnlyOpensInCardModeAndStoresNothing()
{
    RefundDesk desk(0, 70);
    // The false flag stores a card receipt; true stores a cash one, and stored(bool) reads them
    // back the same way.
    desk.addStored(desk.idZ, false, QStringLiteral("2001"), 70);
    // A scratch row left by another register, which opening must not turn into a stored receipt.
    desk.addScratch(QStringLiteral("left over"), 12);
    const QStringList before = desk.allStored();

    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));
    QVERIFY(!window.nalMode);
    QVERIFY(window.rbBNal->isChecked() && !window.rbNal->isChecked());
    // With a single refund kind the cash/card choice is disabled.
    QVERIFY(!window.rgNalBNal->isEnabled());
    QCOMPARE(rows(window), 1);
    QCOMPARE(cell(window, 0, 0), QStringLiteral("2001"));
    QCOMPARE(window.lblDeltaBN->text(), QStringLiteral("V"));
    QVERIFY(window.lblDeltaBN->font().bold());
    QCOMPARE(window.lblDeltaN->text(), QStringLiteral("V"));
    QVERIFY(!window.lblDeltaN->font().bold());
    // Neither opening nor rejecting changes the stored receipts.
    QCOMPARE(desk.allStored(), before);

    window.reject();
    QCOMPARE(desk.allStored(), before);
}

void TestKM3::withoutRefundsTheWindowClosesItself()
{
    RefundDesk desk(0, 0);
    desk.addScratch(QStringLiteral("left over"), 12);
    const QStringList before = desk.allStored();
    TfKM3 window(&desk.dm());
    window.setContext(desk.context());

    // With no refunds, exec() returns Accepted without any operator action. It shows one message
    // and leaves idZ at 0; the scratch rows are emptied, but the stored receipts stay as they
    // were.
    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QCOMPARE(desk.messages.texts(), QStringList{"На этой кассе не было возвратов"});
    QVERIFY(!window.isVisible());
    QCOMPARE(window.idZ, 0);
    QVERIFY(desk.scratch().isEmpty());
    QCOMPARE(desk.allStored(), before);
}

// "," and "." both type the decimal mark, letters and a tenth digit before it do not go in; the
// grid shows the sum grouped and edits it plain.
void TestKM3::sumsShowGroupedAndAreEditedPlain()
{
    // A total large enough that the nine-digit sum below is not limited by it.
    RefundDesk desk(1234567890, 0);
    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));
    // The letter "a" is refused and the comma becomes the decimal mark, giving 1234.50.
    enter(QStringLiteral("1"), QStringLiteral("1234a,5"));
    // The tenth integer digit "0" and the third decimal "9" are both refused, which leaves
    // 123456789.12.
    enter(QStringLiteral("2"), QStringLiteral("1234567890.129"));
    const QAbstractItemModel *model = window.dbgXVozvrat->model();
    QCOMPARE(cell(window, 0, 1), amount("1 234.50"));
    QCOMPARE(model->index(0, 1).data(Qt::EditRole).toString(), amount("1234.50"));
    QCOMPARE(cell(window, 1, 1), amount("123 456 789.12"));
    // Scratch rows read as row number|receipt number|sum.
    QCOMPARE(desk.scratch(), (QStringList{"1|1|1234.50", "2|2|123456789.12"}));
}

// Enter in the sum of a row without number gives it "#" and the counter and goes back to its
// number; a row left another way gets "##" and the counter.
void TestKM3::receiptsWithoutNumberAreNumbered()
{
    RefundDesk desk(100, 0);
    desk.addStored(desk.idZ, true, QStringLiteral("1"), 10);
    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));
    // With one stored receipt, the counter for unnumbered rows already stands at 2.
    QCOMPARE(window.autoNum, 2);

    // The first Enter goes from number to sum, and the second appends row 1.
    type(QStringLiteral("\n\n")); // through the stored row to a new one after it
    QCOMPARE(window.dbgXVozvrat->currentIndex(), window.dbgXVozvrat->model()->index(1, 0));
    // Enter on the empty number moves to the sum. Entering 30 there gives the row "#2" and returns
    // the cursor to its number cell, still on row 1.
    type(QStringLiteral("\n30\n"));
    QCOMPARE(cell(window, 1, 0), QStringLiteral("#2"));
    QCOMPARE(window.dbgXVozvrat->currentIndex(), window.dbgXVozvrat->model()->index(1, 0));
    // The typed number replaces "#2"; the two Enters pass to the sum cell and then append row 2.
    type(QStringLiteral("555\n\n"));
    QCOMPARE(cell(window, 1, 0), QStringLiteral("555"));
    QCOMPARE(window.dbgXVozvrat->currentIndex(), window.dbgXVozvrat->model()->index(2, 0));

    press(Qt::Key_Right);
    type(QStringLiteral("20"));
    // This row is left by Up, not by Enter in its sum, so it gets "##" and the counter, now 3.
    press(Qt::Key_Up);
    QCOMPARE(cell(window, 2, 0), QStringLiteral("##3"));
    QCOMPARE(desk.scratch(), (QStringList{"1|1|10.00", "2|555|30.00", "3|##3|20.00"}));
    // 100 − (10 + 30 + 20) leaves 40.00 not entered.
    QCOMPARE(window.lblDeltaN->text(), amount("не введено 40.00 руб"));
}

// A new row given only a sum gets "##" and the counter whether Tab, Up or a mouse click takes
// the cursor to another row.
void TestKM3::aRowWithoutNumberIsNumberedAlikeHoweverItIsLeft()
{
    RefundDesk desk(100, 0);
    desk.addStored(desk.idZ, true, QStringLiteral("A"), 10);
    desk.addStored(desk.idZ, true, QStringLiteral("B"), 20);
    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));

    press(Qt::Key_Down);
    press(Qt::Key_Right);
    type(QStringLiteral("\n")); // a new row after B
    press(Qt::Key_Right);
    type(QStringLiteral("1"));
    // Tab from the last cell wraps to the first row, and leaving the row numbers it "##3".
    press(Qt::Key_Tab); // from the last cell to the first row
    QCOMPARE(window.dbgXVozvrat->currentIndex().row(), 0);
    QCOMPARE(cell(window, 2, 0), QStringLiteral("##3"));

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    type(QStringLiteral("\n"));
    press(Qt::Key_Right);
    type(QStringLiteral("2"));
    press(Qt::Key_Up);
    QCOMPARE(cell(window, 3, 0), QStringLiteral("##4"));

    press(Qt::Key_Down);
    type(QStringLiteral("\n"));
    press(Qt::Key_Right);
    type(QStringLiteral("3"));
    // The third way out is a mouse click on row 0's sum cell.
    const QRect firstSum = window.dbgXVozvrat->visualRect(window.dbgXVozvrat->model()->index(0, 1));
    QTest::mouseClick(window.dbgXVozvrat->viewport(), Qt::LeftButton, {}, firstSum.center());
    QCOMPARE(window.dbgXVozvrat->currentIndex().row(), 0);
    // The counter runs on through 3, 4 and 5, one number for each way the row was left.
    QCOMPARE(desk.scratch(), (QStringList{"1|A|10.00", "2|B|20.00", "3|##3|1.00", "4|##4|2.00",
                                          "5|##5|3.00"}));
}

// A row appended by Enter and left empty goes from the grid and never reaches the receipts,
// nor does a stored receipt whose number and sum were both cleared.
void TestKM3::blankRowsAreNeverStored()
{
    RefundDesk desk(30, 0);
    desk.addStored(desk.idZ, true, QStringLiteral("1"), 10);
    desk.addStored(desk.idZ, true, QStringLiteral("2"), 20);
    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));

    press(Qt::Key_Down);
    press(Qt::Key_Right);
    // Enter in the last row's sum appends a third, empty row.
    type(QStringLiteral("\n")); // the sum of the last row: a new row after it
    QCOMPARE(rows(window), 3);
    press(Qt::Key_Up);
    // QTRY polls, so the empty row may be removed some time after the key press.
    QTRY_COMPARE(rows(window), 2);

    // The first receipt cleared, sum first (a sum without number would be numbered).
    press(Qt::Key_Up);
    press(Qt::Key_Right);
    // Typing and erasing a digit opens the sum editor, and Enter then commits the empty sum.
    type(QStringLiteral("1"));
    press(Qt::Key_Backspace);
    type(QStringLiteral("\n"));
    QVERIFY(cell(window, 0, 1).isEmpty());
    press(Qt::Key_Up);
    // The same is done with the number, leaving row 0 wholly blank but still in the grid until it
    // is left.
    type(QStringLiteral("x"));
    press(Qt::Key_Backspace);
    type(QStringLiteral("\n"));
    QVERIFY(cell(window, 0, 0).isEmpty());
    QCOMPARE(rows(window), 2);
    press(Qt::Key_Down);
    // Leaving the blank row removes it, and the scratch rows renumber to a single row.
    QTRY_COMPARE(rows(window), 1);
    QCOMPARE(desk.scratch(), QStringList{"1|2|20.00"});

    window.reject();
    // Only receipt "2" reaches the stored receipts on write-back.
    QCOMPARE(desk.stored(true), QStringList{"2|20.00"});
}

void TestKM3::deletingTheSecondOfThreeRenumbers()
{
    RefundDesk desk(60, 0);
    desk.addStored(desk.idZ, true, QStringLiteral("A"), 10);
    desk.addStored(desk.idZ, true, QStringLiteral("B"), 20);
    desk.addStored(desk.idZ, true, QStringLiteral("C"), 30);
    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));

    press(Qt::Key_Down);
    // The cursor is on row 1 (B) when the delete button is clicked.
    QTest::mouseClick(window.btnDelRow, Qt::LeftButton);
    // Scratch row numbers close up to 1 and 2 after B goes.
    QCOMPARE(desk.scratch(), (QStringList{"1|A|10.00", "2|C|30.00"}));
    QCOMPARE(rows(window), 2);
    QCOMPARE(cell(window, 1, 0), QStringLiteral("C"));
    // 60 − (10 + 30) leaves 20.00.
    QCOMPARE(window.lblDeltaN->text(), amount("не введено 20.00 руб"));
    QCOMPARE(desk.stored(true).size(), 3); // until the next write-back

    window.reject();
    QCOMPARE(desk.stored(true), (QStringList{"A|10.00", "C|30.00"}));
}

void TestKM3::switchingKindsStoresTheKindLeft()
{
    RefundDesk desk(50, 70);
    desk.addStored(desk.idZ, false, QStringLiteral("2001"), 70);
    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));
    QVERIFY(window.nalMode && window.rgNalBNal->isEnabled());
    enter(QStringLiteral("1001"), QStringLiteral("50"));

    // Switching to card writes the cash rows back to the stored receipts and loads the stored card
    // receipt into the grid.
    QTest::mouseClick(window.rbBNal, Qt::LeftButton);
    QVERIFY(!window.nalMode);
    QCOMPARE(desk.stored(true), QStringList{"1001|50.00"});
    QCOMPARE(cell(window, 0, 0), QStringLiteral("2001"));
    QCOMPARE(rows(window), 1);
    // 50 entered equals the 50 cash total, so the cash line is "V", now in normal type.
    QCOMPARE(window.lblDeltaN->text(), QStringLiteral("V"));
    QVERIFY(!window.lblDeltaN->font().bold());
    QVERIFY(window.lblDeltaBN->font().bold());
    press(Qt::Key_Right);
    // 75 against the 70 card total reports 5.00 too many.
    type(QStringLiteral("75\n"));
    QCOMPARE(window.lblDeltaBN->text(), amount("введено лишних 5.00 руб"));
    QCOMPARE(window.lblDeltaN->text(), QStringLiteral("V"));

    QTest::mouseClick(window.rbNal, Qt::LeftButton);
    QVERIFY(window.nalMode);
    // Switching back stores the card row as edited and reloads the cash row.
    QCOMPARE(desk.stored(false), QStringList{"2001|75.00"});
    QCOMPARE(cell(window, 0, 0), QStringLiteral("1001"));
    // The card line keeps its last text but loses its bold type.
    QCOMPARE(window.lblDeltaBN->text(), amount("введено лишних 5.00 руб"));
    QVERIFY(!window.lblDeltaBN->font().bold());
    QCOMPARE(window.lblDeltaN->text(), QStringLiteral("V"));
}

void TestKM3::showThenPrintStoresEachReceiptOnce()
{
    RefundDesk desk(150, 0);
    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));
    enter(QStringLiteral("11"), QStringLiteral("100"));
    enter(QStringLiteral("12"), QStringLiteral("50"));

    int pages = 0;
    // The callback runs when the preview dialog appears. It records the page count and rejects the
    // dialog, so the click below returns.
    WhenShown<QPrintPreviewDialog> preview([&](QPrintPreviewDialog *dialog) {
        pages = dialog->findChild<QPrintPreviewWidget *>()->pageCount();
        dialog->reject();
    });
    QTest::mouseClick(window.btnKM3_Show, Qt::LeftButton);
    QCOMPARE(preview.shown, 1);
    QCOMPARE(pages, 1);
    // Show leaves the window open and has already stored both receipts.
    QVERIFY(window.isVisible());
    QCOMPARE(desk.stored(true), (QStringList{"11|100.00", "12|50.00"}));

    // Print closes the window with Accepted and stores the same two receipts, with no duplicates.
    QTest::mouseClick(window.btnKM3_Print, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(desk.stored(true), (QStringList{"11|100.00", "12|50.00"}));
}

// The write-back on closing fails: the operator sees why, the window closes anyway without
// the OK result, and the receipts typed wait in the scratch rows for the next opening.
void TestKM3::aFailedWriteBackOnClosingIsShownAndKept()
{
    RefundDesk desk(30, 0);
    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));
    enter(QStringLiteral("7"), QStringLiteral("30"));
    // An SQLite trigger makes every insert into VOZVRAT abort with this text, so the write-back on
    // closing fails.
    desk.run(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VOZVRAT "
                            "BEGIN SELECT RAISE(ABORT, 'диск недоступен'); END"));

    window.reject();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(desk.messages.messages().size(), 1);
    QCOMPARE(desk.messages.messages().first().first, MessageKind::Error);
    QVERIFY(desk.messages.texts().first().contains(QStringLiteral("диск недоступен")));
    // Nothing is stored, while the typed receipt stays in its scratch row.
    QVERIFY(desk.stored(true).isEmpty());
    QCOMPARE(desk.scratch(), QStringList{"1|7|30.00"});

    desk.run(QStringLiteral("DROP TRIGGER refuse"));
    // Reopened without the trigger, the waiting receipt ends up stored and shown, the line reads
    // "V", and no further message appears.
    QVERIFY(open(window, desk));
    QCOMPARE(desk.stored(true), QStringList{"7|30.00"});
    QCOMPARE(cell(window, 0, 0), QStringLiteral("7"));
    QCOMPARE(window.lblDeltaN->text(), QStringLiteral("V"));
    QCOMPARE(desk.messages.messages().size(), 1);
}

void TestKM3::aPastedNumberIsStoredAsTheEditorKeepsIt_data()
{
    addHostileTextRows();
}

// A number pasted over a stored receipt's is stored as the editor keeps it, without blanks
// around it; nothing else in the file changes, and the documents still prepare with it.
void TestKM3::aPastedNumberIsStoredAsTheEditorKeepsIt()
{
    QFETCH(QString, text);
    RefundDesk desk(100, 0);
    desk.addStored(desk.idZ, true, QStringLiteral("1"), 40);
    TfKM3 window(&desk.dm());
    QVERIFY(open(window, desk));
    // A snapshot of the schema and row counts, to show the paste touches nothing else in the file.
    const QString before = schemaAndCounts(desk.dm().ADOConAZSKAS);

    QCOMPARE(window.dbgXVozvrat->currentIndex(), window.dbgXVozvrat->model()->index(0, 0));
    // The number cell of row 0 is opened in its editor, which the test finds by object name.
    window.dbgXVozvrat->edit(window.dbgXVozvrat->currentIndex());
    auto *editor = window.findChild<QLineEdit *>(QStringLiteral("numberEditor"));
    QVERIFY(editor);
    pasteInto(editor, text);
    // The expected number is what keptText reports the editor keeps within its maxLength, trimmed.
    const QString number = keptText(text, editor->maxLength()).trimmed();
    QCOMPARE(editor->text().trimmed(), number);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(cell(window, 0, 0), number);
    QCOMPARE(schemaAndCounts(desk.dm().ADOConAZSKAS), before);

    window.reject();
    QCOMPARE(desk.stored(true), QStringList{number + QStringLiteral("|40.00")});
    QCOMPARE(desk.messages.messages().size(), 0);
    QCOMPARE(documentFailures(desk.fixture, desk.idDovra, 1), QString());
}

void TestKM3::printKM3PrintsTheKindsOfAnAcceptedWindow_data()
{
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("card");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("jobs");
    const QString cashKind = QStringLiteral("ПО НЕИСПОЛЬЗОВАННЫМ КАССОВЫМ ЧЕКАМ (НАЛ.РАСЧЕТ)");
    const QString cardKind = QStringLiteral("ПО НЕИСПОЛЬЗОВАННЫМ КАССОВЫМ ЧЕКАМ (Б/НАЛ.РАСЧЕТ)");
    // The cash total 150.5 is the 120 + 30.5 stored below. Acts and print jobs come in the order
    // cash, card, and job names are matched by prefix.
    QTest::newRow("both kinds") << 150.5 << 70.0 << true << QStringList{cashKind, cardKind}
                                << QStringList{"КМ-3 нал. ККМ ", "КМ-3 безнал. ККМ "};
    QTest::newRow("card only") << 0.0 << 70.0 << true << QStringList{cardKind}
                               << QStringList{"КМ-3 безнал. ККМ "};
    // A rejected window yields no acts and no print jobs.
    QTest::newRow("cancelled") << 150.5 << 70.0 << false << QStringList() << QStringList();
}

void TestKM3::printKM3PrintsTheKindsOfAnAcceptedWindow()
{
    QFETCH(double, cash);
    QFETCH(double, card);
    QFETCH(bool, accept);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, jobs);
    RefundDesk desk(cash, card);
    desk.addStored(desk.idZ, false, QStringLiteral("2001"), 70);
    // Cash receipts are only added when a cash total exists, so the card-only row opens in card
    // mode.
    if (cash > 0) {
        desk.addStored(desk.idZ, true, QStringLiteral("1"), 120);
        desk.addStored(desk.idZ, true, QStringLiteral("2"), 30.5);
    }
    TfKM3 window(&desk.dm());
    // This plays the operator: Print accepts the window and reject cancels it.
    WhenShown<TfKM3> operatorAction([accept](TfKM3 *shown) {
        if (accept)
            QTest::mouseClick(shown->btnKM3_Print, Qt::LeftButton);
        else
            shown->reject();
    });
    DocumentContext context = desk.context();

    PrintRecorder printed;
    // printKM3 shows the window once; what it returns depends on how the window was closed.
    const QList<ReportLayout> acts = printKM3(window, context);
    QCOMPARE(operatorAction.shown, 1);
    QCOMPARE(acts.size(), kinds.size());
    QCOMPARE(printed.jobs().size(), jobs.size());
    for (int i = 0; i < jobs.size(); ++i)
        QVERIFY2(printed.documentNames().at(i).startsWith(jobs.at(i)),
                 qPrintable(printed.documentNames().at(i)));
    for (int i = 0; i < acts.size(); ++i)
        QVERIFY(pageTexts(prepareReport(acts.at(i))).contains(kinds.at(i)));
    // With both kinds, the cash act carries the 150.50 total but not card receipt 2001, and the
    // card act carries it.
    if (kinds.size() == 2) {
        const QString cashAct = pageTexts(prepareReport(acts.first()));
        QVERIFY(cashAct.contains(amount("      150.50   ")) && !cashAct.contains(QStringLiteral("2001")));
        QVERIFY(pageTexts(prepareReport(acts.last())).contains(QStringLiteral("2001")));
    }
}

void TestKM3::barAndPanelOpenTheWindowForTheCurrentRegister_data()
{
    QTest::addColumn<bool>("fromPanel");
    QTest::newRow("bar") << false;
    QTest::newRow("panel") << true;
}

void TestKM3::barAndPanelOpenTheWindowForTheCurrentRegister()
{
    QFETCH(bool, fromPanel);
    LoadedShift shift;
    // A cash refund for the register, so its KM-3 buttons are enabled.
    shift.fill("NalVozvrat", QStringLiteral("30.00"));
    QPushButton *button = nullptr;
    if (fromPanel) {
        shift.panel->enablePrintButtons(true);
        // The panel's KM-3 button is its last print button.
        button = shift.panel->printButtons().last();
    } else {
        for (auto *barButton : shift.station.main->pnCallDocuments->findChildren<QPushButton *>()) {
            // The bar button is found by its caption.
            if (barButton->text() == QStringLiteral("KM3 АКТ ВОЗВР."))
                button = barButton;
        }
    }
    QVERIFY(button && button->isEnabled());

    qint32 idZ = -1;
    double nalVozvrat = 0;
    // The callback captures what the window was opened with, then rejects it so click() returns.
    WhenShown<TfKM3> look([&](TfKM3 *window) {
        idZ = window->idZ;
        nalVozvrat = window->NalVozvrat;
        window->reject();
    });
    button->click();
    QCOMPARE(look.shown, 1);
    // The window opens for the register the panel has current, with that register's cash refund
    // total.
    QCOMPARE(idZ, shift.panel->getIdZ());
    QCOMPARE(nalVozvrat, 30.0);
}

QTEST_MAIN(TestKM3)
#include "tst_km3.moc"
