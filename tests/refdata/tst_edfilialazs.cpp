/*
 * Tests the requisites editor TfEdFILIALAZS against a demo station database. Each test builds a
 * Desk, which connects the data module and shows the editor, then drives the editor by focus,
 * keys, typing or pasting and reads AZSFILIAL back with SQL. The tests cover the focus chain,
 * storing only on confirmation, pasted hostile texts, an empty station number, the decoded
 * picture, the printable sheet, and printing with and without a printer. The tabOrder list ties
 * each control name to the column it shows and is shared by the ordering and pasting tests.
 */
#include "refdata/edfilialazs.h"
#include "support/hostiletexts.h"
#include "support/printserver.h"
#include "support/shiftfixture.h"
#include "support/station.h"
#include "typing.h"

#include "platform/report/reportoutput.h"
#include "platform/ui/focuschain.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The requisites editor on the demo station (station 17, BUK-TS for Linux), created before the
// database is connected, as the program does, and shown.
struct Desk
{
    // Members are built before this body runs, so editor already exists when the database is
    // connected.
    Desk()
    {
        station.dm->connectDatabase(station.ini);
        editor.show();
    }

    // The column name is put into the SQL text unquoted, so only real AZSFILIAL column names
    // belong here.
    QString stored(const QString &column)
    {
        return station.scalar(QStringLiteral("select %1 from AZSFILIAL").arg(column)).value().toString();
    }
    // Finds a control by object name anywhere under the editor. qFatal ends the whole test program
    // on a missing name rather than failing one test, so a renamed control shows at once.
    template<class W>
    W *control(const char *name)
    {
        W *found = editor.findChild<W *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    // Declared before editor, so the station exists when editor's initializer takes its data
    // module and main window.
    Station station;
    TfEdFILIALAZS editor{station.dm.get(), station.main.get()};
};

// The fields in tab order with the columns they show; the confirm button has none.
const QList<std::pair<const char *, const char *>> tabOrder = {
    {"dbeRBE", "nazvRBE"},        {"dbeFILIAL", "FILIAL"},     {"dbeTEL", "telRBE"},
    {"dbeAdresRBE", "adresRBE"},  {"dbeOKPO", "OKPO"},         {"dbeINN", "INN"},
    {"dbeOKDP", "OKDP"},          {"dbeBANK", "BANK"},         {"DBEdit1", "BIK"},
    {"dbeRSchet", "RSchet"},      {"dbeKSchet", "KSchet"},     {"dbeRUKFIO", "RUKFIO"},
    {"dbeRUKDOLJN", "RUKDOLJN"},  {"DBEdit2", "GLBUHFIO"},     {"DBEdit3", "GLBUHDOLJN"},
    {"dbeAZSN", "nAZS"},          {"DBCheckBox1", "LINUX"},    {"dbeUPRAVFIO", "UPRAVFIO"},
    {"btnFILIALSAVE", nullptr},   {"dbeBUHGALTER", "BUHGALTER"}, {"DBEdit4", "DIREKTOR"},
    {"dbeUpravDoljnost", "UPRAVDOLJN"}};

} // namespace

class TestEdFILIALAZS : public QObject
{
    Q_OBJECT

private slots:
    // Walks the focus chain from the first field, checking each control's name against tabOrder
    // and, for line edits, that the shown text equals the stored column; the checkbox and the
    // button are checked by name only. Past the last entry next must return null, so the chain has
    // exactly as many controls as tabOrder.
    void everyFieldShowsItsColumnInTabOrder()
    {
        Desk desk;
        QWidget *widget = desk.control<QWidget>("dbeRBE");
        for (const auto &[name, column] : tabOrder) {
            QVERIFY(widget);
            QCOMPARE(widget->objectName(), QString::fromLatin1(name));
            if (auto field = qobject_cast<QLineEdit *>(widget))
                QCOMPARE(field->text(), desk.stored(QString::fromLatin1(column)));
            widget = desk.editor.focusChain()->next(widget);
        }
        QVERIFY(!widget);
        // The demo row has LINUX set, and the checkbox caption is the column name itself.
        QVERIFY(desk.editor.DBCheckBox1->isChecked());
        QCOMPARE(desk.editor.DBCheckBox1->text(), QStringLiteral("LINUX"));
    }

    // Enter and Down move on, Up moves back; Enter on the button is the button's own.
    void enterAndTheArrowsFollowTheTabOrder()
    {
        Desk desk;
        // Focus checks only make sense once the editor is the active window.
        QVERIFY(QTest::qWaitForWindowActive(&desk.editor));
        QCOMPARE(QApplication::focusWidget(), desk.control<QWidget>("dbeRBE"));
        auto *number = desk.control<QLineEdit>("dbeAZSN");
        number->setFocus();
        // Enter on the station number moves to the checkbox; Enter on the checkbox moves on
        // without toggling it, as the final check shows.
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), desk.editor.DBCheckBox1);
        QTest::keyClick(desk.editor.DBCheckBox1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), desk.control<QWidget>("dbeUPRAVFIO"));
        // Up from the field after the checkbox goes back to it; two Downs then pass that field and
        // land on the confirm button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), desk.editor.DBCheckBox1);
        QTest::keyClick(desk.editor.DBCheckBox1, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), desk.editor.btnFILIALSAVE);
        QVERIFY(desk.editor.isVisible());
        // None of these keys closed the editor or toggled the checkbox.
        QVERIFY(desk.editor.DBCheckBox1->isChecked());
    }

    // Changes are stored by "ПОДТВЕРДИТЬ ИЗМЕНЕНИЯ" only.
    void changesAreStoredOnlyWhenConfirmed_data()
    {
        // closing names how the editor is left; stored says whether the edits must reach the
        // database.
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("stored");
        QTest::newRow("confirm button") << "confirm" << true;
        QTest::newRow("Enter on the confirm button") << "enter" << true;
        QTest::newRow("close box") << "close" << false;
        QTest::newRow("Escape") << "escape" << false;
    }
    // Changes three kinds of control (typed text in the bank field, digits in the station number,
    // a click on the checkbox), then leaves the editor by the chosen route.
    void changesAreStoredOnlyWhenConfirmed()
    {
        QFETCH(QString, closing);
        QFETCH(bool, stored);
        Desk desk;
        QVERIFY(QTest::qWaitForWindowActive(&desk.editor));
        auto *bank = desk.control<QLineEdit>("dbeBANK");
        bank->selectAll();
        typeText(bank, "Банк «Заря»");
        auto *number = desk.control<QLineEdit>("dbeAZSN");
        number->selectAll();
        QTest::keyClicks(number, "21");
        desk.editor.DBCheckBox1->click();

        if (closing == "confirm") {
            desk.editor.btnFILIALSAVE->click();
        } else if (closing == "enter") {
            desk.editor.btnFILIALSAVE->setFocus();
            QTest::keyClick(desk.editor.btnFILIALSAVE, Qt::Key_Return);
        } else if (closing == "close") {
            QVERIFY(desk.editor.close());
        } else {
            // Escape is sent to a field, not to the dialog, so it must reach the editor through
            // the focused field.
            QTest::keyClick(bank, Qt::Key_Escape);
        }
        // Every route hides the editor.
        QVERIFY(!desk.editor.isVisible());
        // Unconfirmed routes must keep the demo values: the original bank text, station 17 and
        // LINUX still set. Confirmed routes hold the new values, and the click has cleared LINUX.
        QCOMPARE(desk.stored("BANK"), stored ? QStringLiteral("Банк «Заря»")
                                             : QStringLiteral("Вологодское отделение ПАО \"Северный кредитный банк\", г. Вологда"));
        QCOMPARE(desk.stored("nAZS"), stored ? QStringLiteral("21") : QStringLiteral("17"));
        QCOMPARE(desk.station.scalar("select LINUX from AZSFILIAL").asBoolean(), !stored);

        // The data module and the window show the stored row again.
        Table &requisites = desk.station.dm->tabFILIAL;
        // Either way the table is back in Browse state, and both the table field and the line edit
        // show what the database holds, so a dropped edit is also undone on screen.
        QCOMPARE(requisites.state(), Table::State::Browse);
        QCOMPARE(requisites.field("BANK").asString(), desk.stored("BANK"));
        QCOMPARE(bank->text(), desk.stored("BANK"));
        QCOMPARE(desk.editor.DBCheckBox1->isChecked(), !stored);
    }

    // Whatever is pasted into the requisites is stored as the fields keep it, nothing else in
    // the file changes, and every document of a shift still prepares with them.
    void pastedTextsAreStoredAsTheFieldsKeepThem_data() { addHostileTextRows(); }
    void pastedTextsAreStoredAsTheFieldsKeepThem()
    {
        QFETCH(QString, text);
        // The editor works on the fixture's station, whose shift idDovra is prepared again at the
        // end.
        ShiftFixture fixture;
        const qint32 idDovra = addShiftToPrint(fixture);
        Station &station = fixture.station;
        TfEdFILIALAZS editor(station.dm.get(), station.main.get());
        editor.show();
        // A snapshot of schema and row counts, compared after saving to show that the save changed
        // values only.
        const QString before = schemaAndCounts(station.dm->ADOConAZSKAS);

        QList<std::pair<QLineEdit *, QString>> fields;
        for (const auto &[name, column] : tabOrder) {
            auto *field = editor.findChild<QLineEdit *>(QString::fromLatin1(name));
            // The station number is skipped and the button has no column. The count of 19 is the
            // 22 entries minus the button, the station number and the checkbox, which is not a
            // line edit.
            if (field && column && qstrcmp(column, "nAZS") != 0)
                fields.append({field, QString::fromLatin1(column)});
        }
        QCOMPARE(fields.size(), 19);
        for (const auto &[field, column] : fields)
            pasteInto(field, text);
        editor.btnFILIALSAVE->click();

        QCOMPARE(schemaAndCounts(station.dm->ADOConAZSKAS), before);
        for (const auto &[field, column] : fields) {
            // keptText gives what a field of that maxLength holds after the paste; both the field
            // and its stored column must equal it.
            const QString kept = keptText(text, field->maxLength());
            QCOMPARE(field->text(), kept);
            QCOMPARE(station.scalar(QStringLiteral("select %1 from AZSFILIAL").arg(column)).asString(), kept);
        }
        // An empty result means every document of the shift still prepared with the pasted
        // requisites.
        QCOMPARE(documentFailures(fixture, idDovra, 1), QString());
    }

    void anEmptyStationNumberIsStoredEmpty()
    {
        Desk desk;
        desk.control<QLineEdit>("dbeAZSN")->clear();
        // clear() does not send textEdited, so the signal is emitted by hand as typing would send
        // it; the editor must then store null, not an empty text or zero.
        emit desk.control<QLineEdit>("dbeAZSN")->textEdited(QString());
        desk.editor.btnFILIALSAVE->click();
        QVERIFY(desk.station.scalar("select nAZS from AZSFILIAL").isNull());
    }

    void thePictureIsDecoded()
    {
        Desk desk;
        // A picture that failed to decode would give an empty size, so this checks decoding and
        // dimensions at once.
        QCOMPARE(desk.editor.imageLabel->pixmap().size(), QSize(81, 80));
    }

    // The sheet is the window's image without the two prompts and the button, which the window
    // shows again afterwards; the window need not be on screen for it.
    void theSheetLeavesOutThePromptsAndTheButton_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("window shown") << true;
        QTest::newRow("window hidden") << false;
    }
    // withThem is grabbed before the sheet is made. Afterwards the three controls must be visible
    // again, and are then hidden by hand; the canvas grabbed now must equal the sheet, so the
    // sheet leaves out exactly those controls.
    void theSheetLeavesOutThePromptsAndTheButton()
    {
        QFETCH(bool, shown);
        Desk desk;
        if (!shown)
            desk.editor.hide();
        const QList<QWidget *> notPrinted = {desk.editor.lblFILIALINP, desk.editor.lblFILIALSAVE,
                                             desk.editor.btnFILIALSAVE};
        const QImage withThem = desk.editor.canvas()->grab().toImage();
        const QImage sheet = desk.editor.requisitesSheet();
        for (QWidget *control : notPrinted) {
            QVERIFY(control->isVisibleTo(&desk.editor));
            control->hide();
        }
        QCOMPARE(sheet, desk.editor.canvas()->grab().toImage());
        QVERIFY(sheet != withThem);
        // Making the sheet neither shows a hidden editor nor hides a shown one.
        QCOMPARE(desk.editor.isVisible(), shown);
    }

    // The printout goes out as one job that the queue names; without a printer a box says so.
    void theRequisitesPrintoutSaysWhenItCannotPrint()
    {
        Desk desk;
        {
            // The recorder lives only inside this block, so the second print is not recorded.
            PrintRecorder printed;
            QVERIFY(desk.editor.printRequisites());
            QCOMPARE(printed.documentNames(), QStringList{QStringLiteral("Реквизиты АЗС")});
        }
        // With PrintServer::Absent there is no default printer, so printRequisites returns false
        // and shows one box with both lines. The recorder takes that box so it does not fail the
        // test.
        const PrintServer::Absent noPrinter;
        MessageRecorder messages;
        QVERIFY(!desk.editor.printRequisites());
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral(
                     "Принтер по умолчанию не задан.\nРеквизиты АЗС не напечатаны.")});
    }
};

QTEST_MAIN(TestEdFILIALAZS)
#include "tst_edfilialazs.moc"
