/*
 * Tests the cash-register editor TfEdKKM on the demo station. A Desk connects the data module,
 * shows the editor and reads back the stored register count (param nkass) and each register's
 * number. The tests drive the editor through buttons, combo lists, typed and pasted text and grid
 * clicks, then compare what KKM, KKMnazv and param hold. They cover stepping the count between one
 * and five, refusing a number another active register holds, adding registers and models, storing
 * a register when its row is left, dropping changes on reject, and the program's end after models
 * are fixed, caught by a halt handler that throws.
 */
#include "refdata/edkkm.h"
#include "support/hostiletexts.h"
#include "support/shiftfixture.h"
#include "support/station.h"
#include "typing.h"

#include "platform/data/errors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/processexit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The registers editor on the demo station (registers 1473920, 1473921 and 1502288 with the
// numbers 1 to 3, all active; models 1 to 3), created before the database is connected, as the
// program does, and shown.
struct Desk
{
    // Members are built before this body runs, so the editor exists before the database is
    // connected.
    Desk()
    {
        station.dm->connectDatabase(station.ini);
        editor.show();
    }

    // The count is the number column of the param row named nkass; the number selector offers 1 up
    // to it.
    int storedCount() { return station.scalar("select valnumber from param where parname = 'nkass'").asInteger(); }
    int storedNumber(const QString &registration)
    {
        // The registration number is bound as :r, so it travels as data, not SQL text.
        return station.scalar("select nKass from KKM where NREG = :r", {{"r", registration}}).asInteger();
    }
    Table &registers() { return station.dm->tabKKM; }
    // Moves the table cursor from the first row until NREG matches, and the editor then shows that
    // register. QFAIL only returns from this helper and marks the test failed; the caller goes on.
    void goToRegister(const QString &registration)
    {
        for (registers().first(); !registers().eof(); registers().next())
            if (registers().field("NREG").asString() == registration)
                return;
        QFAIL("no such register");
    }
    // activated is what a user's pick sends, and setCurrentIndex does not send it, so it is
    // emitted by hand. A failed QVERIFY returns from this helper only.
    void choose(QComboBox *list, const QString &text)
    {
        const int index = list->findText(text);
        QVERIFY(index >= 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    Station station;
    TfEdKKM editor{station.dm.get(), station.main.get()};
};

// numbers(3) gives "1", "2", "3"; a count of 0 or less gives an empty list.
QStringList numbers(int count)
{
    QStringList result;
    for (int number = 1; number <= count; ++number)
        result << QString::number(number);
    return result;
}

// Clicks the centre of the row's first cell on the viewport, as a mouse would, so the grid's own
// row change runs.
void clickRow(DataGrid *grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Reads the model's display text, not what is painted.
QString cell(const DataGrid *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

// The rows the grid highlights.
QList<int> highlighted(const DataGrid *grid)
{
    // selectedRows lists only rows whose every column is selected, which is how a whole-row
    // highlight appears.
    QList<int> rows;
    for (const QModelIndex &index : grid->selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

} // namespace

class TestEdKKM : public QObject
{
    Q_OBJECT

private slots:
    void theInventoryShowsModelAndStateByName()
    {
        Desk desk;
        QAbstractItemModel *grid = desk.editor.dbgKKM->model();
        // Columns 3 and 4 show the model and state by name rather than by key.
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->index(2, 3).data().toString(), QStringLiteral("ПРИМ-08ТК"));
        QCOMPARE(grid->index(2, 4).data().toString(), QStringLiteral("Активна (в работе)"));
        desk.goToRegister("1502288");
        QCOMPARE(desk.editor.dbeKKMNP->text(), QStringLiteral("0807634"));
        QCOMPARE(desk.editor.dblComboBoxKKMNazv->currentText(), QStringLiteral("ПРИМ-08ТК"));
        QCOMPARE(desk.editor.dblComboBoxKKMSost->currentText(), QStringLiteral("Активна (в работе)"));
        QCOMPARE(desk.editor.comboxNKASS->currentText(), QStringLiteral("3"));
    }

    // Each step is stored at once; the selector offers the numbers up to the count.
    void theCountStepsWithinOneToFive_data()
    {
        // stored is the count put into param first, steps is a string of + and - presses, and
        // count is the result. The rows show the limits: 5 plus one stays 5, 1 minus one stays 1,
        // and 2 minus twice stops at 1.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("count");
        QTest::newRow("2, up") << 2 << "+" << 3;
        QTest::newRow("2, up and down") << 2 << "+-" << 2;
        QTest::newRow("4, up twice") << 4 << "++" << 5;
        QTest::newRow("5, up") << 5 << "+" << 5;
        QTest::newRow("1, down") << 1 << "-" << 1;
        QTest::newRow("2, down twice") << 2 << "--" << 1;
    }
    void theCountStepsWithinOneToFive()
    {
        QFETCH(int, stored);
        QFETCH(QString, steps);
        QFETCH(int, count);
        Desk desk;
        // The count is changed in the database behind the editor, so FormActivate is called to
        // make it read the value again.
        desk.station.run("update param set valnumber = :n where parname = 'nkass'", {{"n", stored}});
        desk.editor.FormActivate();
        QCOMPARE(desk.editor.edNKass->text(), QString::number(stored));
        QCOMPARE(Station::items(desk.editor.comboxNKASS), numbers(stored));
        for (const QChar step : steps) {
            QPushButton *button = step == u'+' ? desk.editor.btnNKASSup : desk.editor.btnNKASSdown;
            button->click();
            // After every press the stored count already matches the shown one, so each step is
            // written at once, not on save.
            QCOMPARE(desk.storedCount(), desk.editor.edNKass->text().toInt());
        }
        QCOMPARE(desk.editor.edNKass->text(), QString::number(count));
        QCOMPARE(desk.storedCount(), count);
        QCOMPARE(Station::items(desk.editor.comboxNKASS), numbers(count));
    }

    void aCountThatIsNoNumberStoresNothing()
    {
        Desk desk;
        desk.editor.edNKass->setText("три");
        // incnKass throws ConvertError on a count that is not a number; the stored 3 and the shown
        // text stay as they were.
        QVERIFY_THROWS_EXCEPTION(ConvertError, desk.editor.incnKass(+1));
        QCOMPARE(desk.storedCount(), 3);
        QCOMPARE(desk.editor.edNKass->text(), QStringLiteral("три"));
    }

    // Register 1473920 (number 1) asks for number 2; 1473921 has it.
    void aNumberAnotherActiveRegisterHasIsRefused_data()
    {
        // chosen is the number picked for register 1473920, and number is the one it must show and
        // store. Only when 1473921 is under repair may 1473920 take its number 2. While 1473921 is
        // active it keeps 2, even with no serial number or with 1473920's serial number.
        QTest::addColumn<QString>("otherRegister"); // a statement changing 1473921
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("number");
        QTest::newRow("active with the number") << "" << 2 << 1;
        QTest::newRow("under repair with the number") << "update KKM set idKKMSost = 2" << 2 << 2;
        QTest::newRow("active without a serial number") << "update KKM set NPROIZV = null" << 2 << 1;
        QTest::newRow("active with the same serial number")
            << "update KKM set NPROIZV = '00112233'" << 2 << 1; // 1473920's
        QTest::newRow("its own number") << "" << 1 << 1;
        QTest::newRow("a free number") << "" << 4 << 4;
    }
    void aNumberAnotherActiveRegisterHasIsRefused()
    {
        QFETCH(QString, otherRegister);
        QFETCH(int, chosen);
        QFETCH(int, number);
        Desk desk;
        if (!otherRegister.isEmpty())
            desk.station.run(otherRegister + " where NREG = '1473921'");
        // The count is raised to 5 so that 4 is on offer; refresh and FormActivate make the table
        // and the selector read the changed rows.
        desk.station.run("update param set valnumber = 5 where parname = 'nkass'");
        desk.registers().refresh();
        desk.editor.FormActivate();
        desk.goToRegister("1473920");
        // The recorder must stay empty: a refused number is turned back without any message.
        MessageRecorder messages;
        desk.choose(desk.editor.comboxNKASS, QString::number(chosen));
        QCOMPARE(desk.editor.comboxNKASS->currentText(), QString::number(number));
        QCOMPARE(desk.editor.dbeNKASS->text(), QString::number(number));
        desk.editor.btnSaveKKM->click();
        QVERIFY(!desk.editor.isVisible());
        QCOMPARE(desk.storedNumber("1473920"), number);
        QVERIFY(messages.texts().isEmpty());
    }

    void aNewRegisterIsStoredByAcceptingIt()
    {
        Desk desk;
        // The count is raised first so that 4 is on the list. A new register starts with an empty
        // serial and no number chosen.
        desk.editor.btnNKASSup->click();
        desk.editor.btnAddKKM->click();
        QVERIFY(desk.editor.dbeKKMNP->text().isEmpty());
        QCOMPARE(desk.editor.comboxNKASS->currentIndex(), -1);
        typeText(desk.editor.dbeKKMNP, "00998877");
        typeText(desk.editor.dbeKKMRegN, "1600001");
        desk.choose(desk.editor.dblComboBoxKKMNazv, "ЭЛВЕС-ФР-К");
        desk.choose(desk.editor.dblComboBoxKKMSost, "Активна (в работе)");
        desk.choose(desk.editor.comboxNKASS, "4");
        desk.editor.btnSaveKKM->click();
        QVERIFY(!desk.editor.isVisible());
        // The chosen model name must be stored as model key 3 and the active state as key 1.
        QCOMPARE(desk.station.scalar("select count(*) from KKM where NPROIZV = '00998877' and NREG = '1600001'"
                                     " and nKass = 4 and idKKMNazv = 3 and idKKMSost = 1").asInteger(), 1);
    }

    // A new register or model shows in its list at once, highlighted as the current row, with
    // what is typed into it; the row that was current keeps its own values.
    void aNewRowShowsAtOnceAsTheCurrentRow()
    {
        Desk desk;
        DataGrid *registers = desk.editor.dbgKKM;
        desk.editor.btnAddKKM->click();
        // The new row is appended as row 3 and highlighted before anything is stored. Typing shows
        // in its cells at once, and row 0 keeps its values.
        QCOMPARE(registers->model()->rowCount(), 4);
        QCOMPARE(highlighted(registers), QList<int>{3});
        typeText(desk.editor.dbeKKMNP, "00998877");
        desk.choose(desk.editor.dblComboBoxKKMNazv, "ЭЛВЕС-ФР-К");
        QCOMPARE(cell(registers, 3, 0), QStringLiteral("00998877"));
        QCOMPARE(cell(registers, 3, 3), QStringLiteral("ЭЛВЕС-ФР-К"));
        QCOMPARE(cell(registers, 0, 0), QStringLiteral("00112233"));
        QCOMPARE(cell(registers, 0, 3), QStringLiteral("ШТРИХ-ФР-К"));
        // After the click the new register stays in row 3, now stored, and the highlight moves to
        // row 0.
        clickRow(registers, 0); // stores the new register
        QCOMPARE(registers->model()->rowCount(), 4);
        QCOMPARE(cell(registers, 3, 0), QStringLiteral("00998877"));
        QCOMPARE(highlighted(registers), QList<int>{0});

        DataGrid *models = desk.editor.dbgKKMNazv;
        // The model grid behaves the same way, with the name in column 1.
        desk.editor.btnAddModel->click();
        QCOMPARE(models->model()->rowCount(), 4);
        QCOMPARE(highlighted(models), QList<int>{3});
        typeText(desk.editor.DBEdit1, "МЕРКУРИЙ-115Ф");
        QCOMPARE(cell(models, 3, 1), QStringLiteral("МЕРКУРИЙ-115Ф"));
        QCOMPARE(cell(models, 0, 1), QStringLiteral("ШТРИХ-ФР-К"));
    }

    // A new register that nothing was typed into, or whose typing was all erased again, is not
    // stored however it is left, and the list goes back to the registers there are.
    void anUntypedNewRegisterIsNotStored_data()
    {
        // A non-empty typed value is typed and then erased with one Backspace, so "7" leaves the
        // field empty again; leaving names how the new row is left.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leaving"); // "save", "click", "add"
        QTest::newRow("saved") << "" << "save";
        QTest::newRow("another row clicked") << "" << "click";
        QTest::newRow("another new register") << "" << "add";
        QTest::newRow("typed and erased, saved") << "7" << "save";
    }
    void anUntypedNewRegisterIsNotStored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, leaving);
        Desk desk;
        MessageRecorder messages;
        desk.editor.btnAddKKM->click();
        if (!typed.isEmpty()) {
            typeText(desk.editor.dbeKKMNP, typed);
            QTest::keyClick(desk.editor.dbeKKMNP, Qt::Key_Backspace);
        }
        if (leaving == "save") {
            desk.editor.btnSaveKKM->click();
            QVERIFY(!desk.editor.isVisible());
        } else if (leaving == "click") {
            // Row 1 is another demo register, whose serial shows once the blank row is dropped.
            clickRow(desk.editor.dbgKKM, 1);
            QCOMPARE(desk.editor.dbeKKMNP->text(), QStringLiteral("00112245"));
        } else {
            desk.editor.btnAddKKM->click();
            // A second new register while the first is still blank gives 4 rows, not 5, so the
            // blank one is replaced; reject then drops that one too.
            QCOMPARE(desk.editor.dbgKKM->model()->rowCount(), 4);
            desk.editor.reject();
        }
        // In every row the file keeps its 3 registers, the table is browsing, the grid has 3 rows
        // and no box was shown.
        QCOMPARE(desk.station.scalar("select count(*) from KKM").asInteger(), 3);
        QCOMPARE(desk.registers().state(), Table::State::Browse);
        QCOMPARE(desk.editor.dbgKKM->model()->rowCount(), 3);
        QVERIFY(messages.texts().isEmpty());
    }

    // A register made active keeps a number only no other active register has.
    void anActivatedRegisterCannotShareANumber()
    {
        Desk desk;
        // 1473921 is put under repair with number 1, which active 1473920 holds. Making it active
        // and saving must be refused with one message naming number 1, leaving the window open and
        // the stored state at 2.
        desk.station.run("update KKM set idKKMSost = 2, nKass = 1 where NREG = '1473921'");
        desk.registers().refresh();
        desk.goToRegister("1473921");
        desk.choose(desk.editor.dblComboBoxKKMSost, "Активна (в работе)");
        MessageRecorder messages;
        desk.editor.btnSaveKKM->click();
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.texts().constFirst().contains(QStringLiteral("Касса № 1")));
        QVERIFY(desk.editor.isVisible());
        QCOMPARE(desk.station.scalar("select idKKMSost from KKM where NREG = '1473921'").asInteger(), 2);
    }

    void changesAreDroppedWhenTheWindowIsClosedOtherwise()
    {
        Desk desk;
        // Typing appends to the shown serial, giving 001122339. Reject must drop that edit and the
        // new model: no register with that serial, still 3 models, the table browsing and the
        // field back to its stored text.
        typeText(desk.editor.dbeKKMNP, "9");
        desk.editor.btnAddModel->click();
        typeText(desk.editor.DBEdit1, "МЕРКУРИЙ-115Ф");
        desk.editor.reject();
        QCOMPARE(desk.station.scalar("select count(*) from KKM where NPROIZV = '001122339'").asInteger(), 0);
        QCOMPARE(desk.station.scalar("select count(*) from KKMnazv").asInteger(), 3);
        QCOMPARE(desk.registers().state(), Table::State::Browse);
        QCOMPARE(desk.editor.dbeKKMNP->text(), QStringLiteral("00112233"));
    }

    // Choosing another register in the list stores the change of the one being left, as a
    // data-bound grid does, so that several registers can be renumbered in one go.
    void leavingARegisterThroughTheListStoresIt()
    {
        Desk desk;
        // Raising the count puts 4 on offer. Clicking row 1 stores 4 for the first register before
        // moving, so the second register can then take 1, which the first no longer holds.
        desk.editor.btnNKASSup->click();
        desk.choose(desk.editor.comboxNKASS, "4");
        clickRow(desk.editor.dbgKKM, 1);
        QCOMPARE(desk.storedNumber("1473920"), 4);
        QCOMPARE(desk.editor.dbeKKMNP->text(), QStringLiteral("00112245"));
        desk.choose(desk.editor.comboxNKASS, "1");
        QCOMPARE(desk.editor.dbeNKASS->text(), QStringLiteral("1"));
    }

    // The model key is left to the database: the next number after the greatest.
    void aNewModelGetsTheNextKeyAndTheProgramEnds_data()
    {
        // before is run first to shape the model list. key is the number the database must give: 4
        // after keys 1 to 3, still 4 when key 2 is missing since only the greatest counts, and 1
        // for an empty list.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::newRow("after 1 to 3") << "" << 4;
        QTest::newRow("after a gap") << "delete from KKMnazv where idKKMNazv = 2" << 4;
        QTest::newRow("into an empty list") << "delete from KKMnazv" << 1;
    }
    void aNewModelGetsTheNextKeyAndTheProgramEnds()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        Desk desk;
        if (!before.isEmpty()) {
            desk.station.run(before);
            desk.station.dm->tabKKMNazv.refresh();
        }
        desk.editor.btnAddModel->click();
        typeText(desk.editor.DBEdit1, "МЕРКУРИЙ-115Ф");
        int exitCode = -1;
        // The handler throws HaltRequested so that the program's end is caught here instead of
        // ending the test process. It is put back outside the try, whether or not the call throws.
        // Exit code 0 is the expected normal end.
        const HaltHandler previous = setHaltHandler([](int code) { throw HaltRequested{code}; });
        try {
            desk.editor.btnKKMFixModelsClick();
        } catch (const HaltRequested &halt) {
            exitCode = halt.exitCode;
        }
        setHaltHandler(previous);
        QCOMPARE(exitCode, 0);
        QVERIFY(!desk.editor.isVisible());
        QCOMPARE(desk.station.scalar("select KKMnazv from KKMnazv where idKKMNazv = :k", {{"k", key}}).asString(),
                 QStringLiteral("МЕРКУРИЙ-115Ф"));
    }

    // Pasted serial and registration numbers and a pasted model name are stored as the fields
    // keep them; nothing else in the file changes, and the documents of a shift on the register
    // still prepare with them.
    void pastedTextsAreStoredAsTheFieldsKeepThem_data() { addHostileTextRows(); }
    void pastedTextsAreStoredAsTheFieldsKeepThem()
    {
        QFETCH(QString, text);
        ShiftFixture fixture;
        const qint32 idDovra = addShiftToPrint(fixture);
        Station &station = fixture.station;
        TfEdKKM editor(station.dm.get(), station.main.get());
        editor.show();
        const QString before = schemaAndCounts(station.dm->ADOConAZSKAS);

        // Both current rows must be key 1, because the stored values are read back by idKKM = 1
        // and idKKMNazv = 1.
        QCOMPARE(station.dm->tabKKM.field(QStringLiteral("idKKM")).asInteger(), 1);
        pasteInto(editor.dbeKKMNP, text);
        pasteInto(editor.dbeKKMRegN, text);
        // Saving closes the editor; showing it again lets the model be pasted and fixed in the
        // same window.
        editor.btnSaveKKM->click();
        QVERIFY(!editor.isVisible());
        editor.show();
        QCOMPARE(station.dm->tabKKMNazv.field(QStringLiteral("idKKMNazv")).asInteger(), 1);
        pasteInto(editor.DBEdit1, text);
        const HaltHandler previous = setHaltHandler([](int code) { throw HaltRequested{code}; });
        // Fixing models must request a halt, which here arrives as a thrown HaltRequested.
        QVERIFY_THROWS_EXCEPTION(HaltRequested, editor.btnKKMFixModelsClick());
        setHaltHandler(previous);

        QCOMPARE(schemaAndCounts(station.dm->ADOConAZSKAS), before);
        const QList<std::pair<QLineEdit *, const char *>> fields = {
            {editor.dbeKKMNP, "select NPROIZV from KKM where idKKM = 1"},
            {editor.dbeKKMRegN, "select NREG from KKM where idKKM = 1"},
            {editor.DBEdit1, "select KKMnazv from KKMnazv where idKKMNazv = 1"}};
        for (const auto &[field, stored] : fields) {
            // Each of the three fields and the column it maps to must both hold the kept text.
            const QString kept = keptText(text, field->maxLength());
            QCOMPARE(field->text(), kept);
            QCOMPARE(station.scalar(QString::fromLatin1(stored)).asString(), kept);
        }
        QCOMPARE(documentFailures(fixture, idDovra, 1), QString());
    }

    void aModelWithoutANameIsRefused()
    {
        Desk desk;
        desk.editor.btnAddModel->click();
        // A name of three spaces counts as no name. Fixing models must show one message, keep the
        // window open and add no fourth model; a requested halt would throw out of the test.
        typeText(desk.editor.DBEdit1, "   ");
        MessageRecorder messages;
        const HaltHandler previous = setHaltHandler([](int code) { throw HaltRequested{code}; });
        desk.editor.btnKKMFixModelsClick();
        setHaltHandler(previous);
        QCOMPARE(messages.texts(), QStringList{"Введите название модели ККМ"});
        QVERIFY(desk.editor.isVisible());
        QCOMPARE(desk.station.scalar("select count(*) from KKMnazv").asInteger(), 3);
    }
};

QTEST_MAIN(TestEdKKM)
#include "tst_edkkm.moc"
