/*
 * Qt Test cases for the TZOtchet shift panel, each building a fresh LoadedShift fixture and
 * reaching the panel through shift.panel, its fields through shift.field(column) or
 * panel->edit(column), and the main window through shift.station.main. They pin the panel's copied
 * layout, how its line edits filter typed and pasted text, its Tab, Enter and arrow navigation,
 * its unfolding and scrolling, its highlight when entered, and the derived sales sum. Data-driven
 * cases pair a _data function with QFETCH, and amount() maps "." to the system's decimal separator
 * on both input and expected text. Cases that need real keyboard focus call showActive() first.
 */
#include "loadedshift.h"
#include "app/program.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>

namespace {

// Every navigation check reads the focus after the previous key event has been handled, so the
// result depends on the application-wide focus widget and not on any one panel.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// The controls that Tab reaches inside the panel, from its first one on.
QList<QWidget *> tabStops(TZOtchet *panel)
{
    // Walks the focus chain from the date box until it returns there, keeping only enabled widgets
    // inside the panel whose policy includes Tab focus, so StrongFocus counts too. Disabled
    // widgets drop out, which is why the list grows once the print buttons and the date button are
    // enabled.
    QList<QWidget *> stops;
    QWidget *start = panel->zDateBox();
    QWidget *w = start;
    // A do-while is needed so that the start widget itself is tested before the walk can stop on
    // it.
    do {
        if (panel->isAncestorOf(w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            stops.append(w);
        w = w->nextInFocusChain();
    } while (w != start);
    return stops;
}

} // namespace

class TstZOtchet : public QObject
{
    Q_OBJECT

private slots:
    // The panels in the program's font: a field shrinks a text that does not fit it in its own.
    void initTestCase() { QApplication::setFont(programFont()); }

    // The panel is checked against fixed figures: 565 pixels high when unfolded but 509 when
    // shown, so 56 pixels of the lower rows start hidden.
    void panelIsACopyOfTheTemplate()
    {
        LoadedShift shift;
        TfMain &main = *shift.station.main;
        QVERIFY(main.gbKassa->isHidden());
        TZOtchet *panel = shift.panel;
        QCOMPARE(panel->title(), QString());
        QCOMPARE(panel->y(), 224);
        QCOMPARE(panel->width(), 241);
        QCOMPARE(panel->fullHeight, 565);
        QCOMPARE(panel->height(), 509); // the hand-typed previous figures are folded away
        QCOMPARE(panel->font().pixelSize(), 11);

        // Every field is named "m" + its own number + "_" + its column, numbered in copy order.
        const QStringList order = {"SerKKM", "ZDOC", "ZTime", "NalProd", "NalVozvrat", "KredProd",
                                   "KredStorno", "ProdSum", "VNOS", "VINOS", "INKASS", "SUMKASS",
                                   "NARPROD", "NZ", "ZDate", "SUMKASSNS", "NARPRODNS"};
        // The number in the first field's name is the base. If SerKKM were m40_SerKKM, ZDOC would
        // have to be m41_ZDOC and NARPRODNS m56_NARPRODNS.
        const QRegularExpression name(QStringLiteral("^m(\\d+)_(.+)$"));
        const auto first = name.match(shift.field("SerKKM")->objectName());
        QVERIFY(first.hasMatch());
        for (int i = 0; i < order.size(); ++i) {
            // edit() is handed the lower-cased column here, while other cases pass mixed case, so
            // both spellings must find the same field.
            QLineEdit *edit = panel->edit(order.at(i).toLower());
            QCOMPARE(edit->objectName(),
                     QStringLiteral("m%1_%2").arg(first.captured(1).toInt() + i).arg(order.at(i)));
            QCOMPARE(edit->font().pixelSize(), 13);
            QVERIFY(edit->alignment() & Qt::AlignRight);
        }
        QCOMPARE(shift.field("NARPROD")->maxLength(), 14);
        QCOMPARE(shift.field("NalProd")->maxLength(), 12);
        QCOMPARE(shift.field("NalProd")->geometry(), QRect(112, 80, 97, 24));
        QCOMPARE(shift.field("ZDate")->geometry(), QRect(8, 411, 75, 24));

        // These fields and buttons start disabled. Later cases enable the date button by checking
        // the date box and the extra report button through its own box.
        QVERIFY(!shift.field("SerKKM")->isEnabled());
        QVERIFY(!shift.field("ProdSum")->isEnabled());
        QVERIFY(!shift.field("ZDate")->isEnabled());
        QVERIFY(!panel->zDateButton()->isEnabled());
        QVERIFY(!panel->dopZOtchetButton()->isEnabled());
        QCOMPARE(panel->korrAktButton()->text(), QStringLiteral("КОРР. АКТ"));
        QStringList captions;
        for (QPushButton *button : panel->printButtons())
            captions << button->text();
        QCOMPARE(captions, QStringList({"Печать", "КМ6", "KO4", "KO1", "KO2", "KM3"}));
        // km6Button() must return the very object that is second in the print-button list, not a
        // separate button.
        QCOMPARE(panel->km6Button(), panel->printButtons().at(1));
        const auto labels = panel->findChildren<QLabel *>();
        // The heading label has no accessor, so it is found among all QLabel children by its text
        // and position together.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
            return label->text() == QStringLiteral("ЗАКРЫТИЕ СМЕНЫ N") && label->pos() == QPoint(8, 395);
        }));
        QCOMPARE(panel->errorLabel()->geometry(), QRect(8, 467, 217, 25));
    }

    // Every key that would type something counts, also those the line edit takes with Alt or
    // AltGr, format characters, characters beyond 16 bits and several characters at once.
    void unloadedPanelIgnoresTyping_data()
    {
        // Key and modifiers are stored as int columns and cast back to Qt::Key and
        // Qt::KeyboardModifiers when the event is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");

        QTest::newRow("digit") << int(Qt::Key_1) << "1" << int(Qt::NoModifier);
        QTest::newRow("decimal point") << int(Qt::Key_Period) << "." << int(Qt::NoModifier);
        QTest::newRow("Alt and a digit") << int(Qt::Key_5) << "5" << int(Qt::AltModifier);
        // AltGr arrives as Ctrl+Alt together, so this row carries both modifiers.
        QTest::newRow("AltGr letter") << int(Qt::Key_E) << "€" << int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("soft hyphen") << int(Qt::Key_unknown) << "\u00AD" << int(Qt::NoModifier);
        QTest::newRow("beyond 16 bits") << int(Qt::Key_unknown) << "\U0001F600" << int(Qt::NoModifier);
        // One event carrying two characters, as an input method can send, must be refused as a
        // whole.
        QTest::newRow("two characters") << int(Qt::Key_unknown) << "12" << int(Qt::NoModifier);
    }

    void unloadedPanelIgnoresTyping()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);

        LoadedShift shift;
        // kassPanels[2] is still busy loading, so typing into it must leave its sales field empty
        // whatever the key's text.
        TZOtchet *unloaded = shift.station.main->kassPanels[2];
        QVERIFY(unloaded->busy);
        QLineEdit *sales = unloaded->edit("NalProd");
        QTest::sendKeyEvent(QTest::Click, sales, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(sales->text(), QString());
    }

    // In amounts, a mark is accepted only where at most two digits follow it, and a digit is
    // refused once two decimals exist. For example, "1234567890,123" keeps nine digits, drops the
    // 0, turns the comma into the mark, keeps 1 and 2 and drops 3, giving 123456789.12.
    void keyFilters_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength"); // caret at selStart when 0
        QTest::addColumn<QString>("keys");  // "\b" is Backspace
        QTest::addColumn<QString>("after"); // "." stands for the system's decimal separator

        QTest::newRow("nine digits at most") << "NalProd" << "" << 0 << 0 << "1234567890" << "123456789";
        QTest::newRow("two decimals after the mark")
            << "NalProd" << "" << 0 << 0 << "1234567890,123" << "123456789.12";
        QTest::newRow("mark with four digits behind it") << "NalProd" << "1234" << 0 << 0 << "," << "1234";
        QTest::newRow("mark with three digits behind it") << "NalProd" << "1234" << 1 << 0 << "." << "1234";
        QTest::newRow("comma after the second digit") << "NalProd" << "1234" << 2 << 0 << "," << "12.34";
        QTest::newRow("point after the second digit") << "NalProd" << "1234" << 2 << 0 << "." << "12.34";
        QTest::newRow("second mark") << "NalProd" << "12" << 2 << 0 << ".5," << "12.5";
        QTest::newRow("third decimal") << "NalProd" << "12" << 2 << 0 << ".345" << "12.34";
        QTest::newRow("digit in front of decimals") << "NalProd" << "12.34" << 0 << 0 << "9" << "912.34";
        // Two decimals already there: a digit typed among them is dropped, not pushed in while the
        // last kopeck falls off the end.
        QTest::newRow("digit right after the mark") << "NalProd" << "12.34" << 3 << 0 << "5" << "12.34";
        QTest::newRow("digit between the decimals") << "NalProd" << "12.34" << 4 << 0 << "5" << "12.34";
        QTest::newRow("digit after the decimals") << "NalProd" << "12.34" << 5 << 0 << "5" << "12.34";
        QTest::newRow("selected decimal replaced") << "NalProd" << "12.34" << 4 << 1 << "5" << "12.35";
        QTest::newRow("digit after one decimal") << "NalProd" << "12.3" << 4 << 0 << "5" << "12.35";
        QTest::newRow("letters and signs") << "NalProd" << "" << 0 << 0 << "1a-+:2" << "12";
        // The nine-digit rule is not applied in front of an existing number. Only maxLength 12
        // stops the fourth 9 (nine digits plus three).
        QTest::newRow("in front of a long number only the length counts")
            << "NalProd" << "123456789" << 0 << 0 << "9999" << "999123456789";
        QTest::newRow("selection is replaced") << "NalProd" << "12345" << 0 << 5 << "7" << "7";
        QTest::newRow("backspace") << "NalProd" << "123" << 3 << 0 << "\b" << "12";
        // NARPROD allows eleven digits under a maxLength of 14, so of thirteen typed digits the
        // last two are dropped.
        QTest::newRow("eleven digits in a total") << "NARPROD" << "" << 0 << 0 << "1234567890123"
                                                  << "12345678901";
        // A point or comma typed into the time stands for its colon, and with no colon yet a third
        // digit is dropped. Typing "123.45" over the whole time gives 12:45.
        QTest::newRow("time needs its colon") << "ZTime" << "08:00" << 0 << 5 << "123.45" << "12:45";
        QTest::newRow("comma in time") << "ZTime" << "08:00" << 0 << 5 << "7,3" << "7:3";
        QTest::newRow("minutes retyped") << "ZTime" << "08:00" << 3 << 2 << "30" << "08:30";
        QTest::newRow("second colon") << "ZTime" << "12:3" << 4 << 0 << ":" << "12:3";
        QTest::newRow("digits only") << "ZDOC" << "" << 0 << 0 << "12a,.:3" << "123";
        QTest::newRow("nine digits in the number") << "NZ" << "" << 0 << 0 << "1234567890" << "123456789";
    }

    void keyFilters()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, before);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, keys);
        QFETCH(QString, after);

        LoadedShift shift;
        QLineEdit *edit = shift.panel->edit(suffix);
        // The starting text goes through amount() as the expected text does, so the rows work
        // whatever the system separator is.
        edit->setText(amount(before));
        if (selLength > 0)
            edit->setSelection(selStart, selLength);
        else
            edit->setCursorPosition(selStart);
        // press() types each character of keys, with "\b" sent as Backspace.
        LoadedShift::press(edit, keys);
        QCOMPARE(edit->text(), amount(after));
    }

    // A line edit types a format character whatever the modifiers, so Ctrl+Shift entering a
    // zero-width non-joiner must be dropped like any other non-digit: let through, it would be
    // cleaned away again, but the field's undo history would go with it.
    void formatCharacterWithCtrlIsDropped()
    {
        LoadedShift shift;
        QLineEdit *edit = shift.panel->edit("NalProd");
        // The field is emptied and then filled by typing rather than by setText, so it has an undo
        // history to check at the end.
        edit->setText(QString());
        LoadedShift::press(edit, "12");
        QSignalSpy edits(edit, &QLineEdit::textEdited);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_2, QStringLiteral("\u200C"),
                            Qt::ControlModifier | Qt::ShiftModifier);
        // No textEdited signal means the key was swallowed before the line edit changed anything.
        QCOMPARE(edits.count(), 0);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        QVERIFY(edit->isUndoAvailable());
    }

    void pastedTextIsCleaned_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("pasted"); // "." stands for the system's decimal separator
        QTest::addColumn<QString>("shown");

        // Pasted text is trimmed by the same rules as typing: a letter is dropped and a third
        // decimal falls away, so "12a.345" becomes 12.34.
        QTest::newRow("amount") << "NalProd" << "12a.345" << "12.34";
        QTest::newRow("amount with two marks") << "NalProd" << "1.2.5" << "1.2";
        QTest::newRow("document number") << "ZDOC" << "00x12" << "0012";
        QTest::newRow("time") << "ZTime" << "1a2:345" << "12:3";
        QTest::newRow("longer than the field") << "ZDOC" << "12345678901" << "123456789";
    }

    void pastedTextIsCleaned()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);

        LoadedShift shift;
        QLineEdit *edit = shift.panel->edit(suffix);
        // Both ways text can arrive are checked: setText, then insert() into an emptied field.
        edit->setText(amount(pasted));
        QCOMPARE(edit->text(), amount(shown));

        // Clearing first makes insert() start from an empty field rather than from the text set
        // just before.
        edit->clear();
        edit->insert(amount(pasted));
        QCOMPARE(edit->text(), amount(shown));
    }

    void focusOrderInsideThePanel()
    {
        LoadedShift shift;
        TZOtchet *panel = shift.panel;
        auto f = [&](const char *suffix) -> QWidget * { return shift.field(suffix); };
        // SerKKM, ProdSum and ZDate are missing because they are disabled, and the date button is
        // missing because its box is unchecked.
        QList<QWidget *> expected = {panel->zDateBox(), f("ZDOC"), panel->dopZOtchetBox(), f("ZTime"),
                                     f("NalProd"), f("NalVozvrat"), f("KredProd"), f("KredStorno"),
                                     f("VNOS"), f("VINOS"), f("INKASS"), f("SUMKASS"), f("NARPROD"),
                                     f("NZ"), f("SUMKASSNS"), f("NARPRODNS"), panel->extrSitBox(),
                                     panel->korrAktButton()};
        QCOMPARE(tabStops(panel), expected);

        panel->enablePrintButtons(true);
        panel->zDateBox()->setChecked(true);
        const QList<QPushButton *> print = panel->printButtons();
        // Once the print buttons are enabled they sit between NARPRODNS and the check box, with
        // extrSitBox falling between the fourth and fifth print buttons.
        expected = {panel->zDateBox(), panel->zDateButton(), f("ZDOC"), panel->dopZOtchetBox(), f("ZTime"),
                    f("NalProd"), f("NalVozvrat"), f("KredProd"), f("KredStorno"), f("VNOS"), f("VINOS"),
                    f("INKASS"), f("SUMKASS"), f("NARPROD"), f("NZ"), f("SUMKASSNS"), f("NARPRODNS"),
                    print.at(0), print.at(1), print.at(2), print.at(3), panel->extrSitBox(), print.at(4),
                    print.at(5), panel->korrAktButton()};
        QCOMPARE(tabStops(panel), expected);
    }

    // The rows of the previous figures that the box uncovers lie inside the shift area, and a row
    // the cashier moves into is scrolled into the window's sight, whatever the window's height.
    void uncoveredRowsCanBeSeenAndReached_data()
    {
        QTest::addColumn<int>("windowHeight");
        // Both the window's design height and a low screen of 600 pixels must give the same
        // result.
        QTest::newRow("design size") << TfMain::designHeight;
        QTest::newRow("low screen") << 600;
    }

    void uncoveredRowsCanBeSeenAndReached()
    {
        QFETCH(int, windowHeight);
        LoadedShift shift;
        TfMain &main = *shift.station.main;
        main.resize(TfMain::designWidth, windowHeight);
        QVERIFY(shift.showActive());
        // Clicking extrSitBox unfolds the panel to its full height and uncovers the hidden rows.
        shift.panel->extrSitBox()->click();
        QCOMPARE(shift.panel->height(), shift.panel->fullHeight);

        const QRect area = main.pnlDovraRed->rect();
        // Each visible child, mapped into pnlDovraRed's coordinates, must lie wholly inside it. A
        // failure names the child's class.
        for (QWidget *control : shift.panel->findChildren<QWidget *>()) {
            if (!control->isVisibleTo(&main))
                continue;
            const QRect inArea(control->mapTo(main.pnlDovraRed, QPoint(0, 0)), control->size());
            QVERIFY2(area.contains(inArea), control->metaObject()->className());
        }

        auto *scroll = main.findChild<QScrollArea *>();
        QVERIFY(scroll);
        // Return from NZ walks into the two uncovered rows, and each must then lie inside the
        // scroll area's viewport.
        shift.field("NZ")->setFocus();
        for (const char *row : {"SUMKASSNS", "NARPRODNS"}) {
            QTest::keyClick(focused(), Qt::Key_Return);
            QLineEdit *field = shift.field(row);
            QCOMPARE(focused(), field);
            const QRect seen(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
            QVERIFY2(scroll->viewport()->rect().contains(seen), row);
        }
    }

    // Up from ZDOC goes to the date box. Return and Enter follow the copy order but skip disabled
    // fields: ProdSum between KredStorno and VNOS, and ZDate between NZ and SUMKASSNS.
    void enterAndArrowsMoveAlongTheFields()
    {
        LoadedShift shift;
        QVERIFY(shift.showActive());
        shift.field("ZDOC")->setFocus();
        // QTRY_COMPARE waits because focus reaches a freshly shown window only after events are
        // processed.
        QTRY_COMPARE(focused(), shift.field("ZDOC"));
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), shift.panel->zDateBox());

        shift.field("NalProd")->setFocus();
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(focused(), shift.field("NalVozvrat"));
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), shift.field("NalProd"));
        for (const char *next : {"NalVozvrat", "KredProd", "KredStorno", "VNOS"}) {
            QTest::keyClick(focused(), Qt::Key_Return);
            QCOMPARE(focused(), shift.field(next));
        }
        shift.field("NARPROD")->setFocus();
        QTest::keyClick(focused(), Qt::Key_Enter);
        QCOMPARE(focused(), shift.field("NZ"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused(), shift.field("SUMKASSNS"));
        shift.field("ZTime")->setFocus();
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused(), shift.field("NalProd"));
    }

    // Entering a field selects the part to be retyped. A mouse-entered amount selects the whole
    // 0.00, while a Tab-entered time selects only "00".
    void enteringSelectsWhatIsRetyped()
    {
        LoadedShift shift;
        QVERIFY(shift.showActive());
        QLineEdit *sales = shift.field("NalProd");
        sales->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(focused(), sales);
        QCOMPARE(sales->selectedText(), amount("0.00"));
        QLineEdit *time = shift.field("ZTime");
        time->setFocus(Qt::TabFocusReason);
        QCOMPARE(time->selectedText(), QStringLiteral("00"));
    }

    // Entering any control of a panel makes its index main.activeKass and paints it (225,225,225),
    // while the other panels show (240,240,240). The date box counts as well as a line edit.
    void enteredPanelIsHighlightedAndCurrent()
    {
        LoadedShift shift;
        QVERIFY(shift.showActive());
        TfMain &main = *shift.station.main;
        shift.field("NalProd")->setFocus();
        QTRY_COMPARE(main.activeKass, 1);
        QCOMPARE(main.kassPanels[1]->palette().color(QPalette::Window), QColor(225, 225, 225));
        QCOMPARE(main.kassPanels[2]->palette().color(QPalette::Window), QColor(240, 240, 240));

        main.kassPanels[3]->zDateBox()->setFocus();
        QCOMPARE(main.activeKass, 3);
        QCOMPARE(main.kassPanels[3]->palette().color(QPalette::Window), QColor(225, 225, 225));
        QCOMPARE(main.kassPanels[1]->palette().color(QPalette::Window), QColor(240, 240, 240));
    }

    // While cash sales are being typed, the sum shows "..."; leaving the field fills it
    // right-aligned to twelve characters. Clearing credit sales empties it.
    void salesSumFollowsTheTwoSales()
    {
        LoadedShift shift;
        QVERIFY(shift.showActive());
        QLineEdit *sum = shift.field("ProdSum");
        QCOMPARE(sum->text(), amount("0.00"));
        QLineEdit *cash = shift.field("NalProd");
        cash->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(cash, "100.5");
        QCOMPARE(sum->text(), QStringLiteral("..."));
        QTest::keyClick(cash, Qt::Key_Tab);
        QCOMPARE(sum->text(), amount("      100.50"));

        shift.field("KredProd")->clear();
        QCOMPARE(sum->text(), QString());
    }

    // The extra report button's enabled state follows its check box in both directions.
    void extraReportButtonFollowsItsBox()
    {
        LoadedShift shift;
        shift.panel->dopZOtchetBox()->setChecked(true);
        QVERIFY(shift.panel->dopZOtchetButton()->isEnabled());
        shift.panel->dopZOtchetBox()->setChecked(false);
        QVERIFY(!shift.panel->dopZOtchetButton()->isEnabled());
    }
};

// QTEST_MAIN supplies main() and the application object the widgets need. The moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstZOtchet)
#include "tst_zotchet.moc"
