/*
 * Tests the shift report form prepared under the names "km6" and "km6-blank". Each test builds a
 * ShiftFixture, adds a FormShift with a few fields changed, prepares the form and reads the
 * printed page back: it finds a caption's item and compares the items after, before or under it.
 * Each data-driven test has a _data function that declares columns and rows, and a body that
 * fetches them with QFETCH in the same order. Expected amounts go through localePoint so they
 * match the system's decimal point; the golden dumps are skipped when that point differs. The
 * blank keeps the station's fixed details and leaves every shift value empty.
 */
#include "registerformpages.h"

#include "documents/km6form.h"
#include "platform/data/errors.h"

#include <QTest>

class TestKm6Form : public QObject
{
    Q_OBJECT

private slots:
    void goldenDumps_data();
    void goldenDumps();
    void pagesReadAsPaperForm_data();
    void pagesReadAsPaperForm();
    void correctionColumn_data();
    void correctionColumn();
    void signatories_data();
    void signatories();
    void workingHours_data();
    void workingHours();
    void encashment_data();
    void encashment();
    void shiftDateMustBeADate_data();
    void shiftDateMustBeADate();
    void blankAfterAReport();
    void blankShowsTheRegisterOpenedLast_data();
    void blankShowsTheRegisterOpenedLast();
};

namespace {

} // namespace

// Each row names one form. pagesReadAsPaperForm_data reuses these rows, so a form added here is
// also checked for layout.
void TestKm6Form::goldenDumps_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("report") << QStringLiteral("km6");
    QTest::newRow("blank") << QStringLiteral("km6-blank");
}

void TestKm6Form::goldenDumps()
{
    QFETCH(QString, name);
    if (QLocale::system().decimalPoint() != u'.')
        QSKIP("the golden dumps print the amounts' decimal points and plain group blanks");
    // formGoldenMismatch yields an empty string when the prepared form matches its dump; any other
    // text becomes the failure message.
    const QString mismatch = formGoldenMismatch(name);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestKm6Form::pagesReadAsPaperForm_data()
{
    // Takes the same form names as goldenDumps, so both the report and the blank must pass the
    // layout checks below.
    goldenDumps_data();
}

void TestKm6Form::pagesReadAsPaperForm()
{
    QFETCH(QString, name);
    ShiftFixture fixture;
    const PreparedReport report = preparedForm(fixture, FormShift(), name);
    // Each form must fit on one page. layoutProblems returns one line per problem, and those lines
    // are joined into the failure message.
    QCOMPARE(report.pages.size(), 1);
    const QStringList problems = layoutProblems(report);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    // The form's table: ten numbered columns, framed, side by side over the full width.
    const PreparedPage &page = report.pages.first();
    // The row is found from the item printed "1". The ten cells run from left 10.0 to right 200.0,
    // and each starts where the one before ends, so they cover 190 units with no gap or overlap.
    const QList<const PreparedItem *> numbers = lineOf(page, &found(page, QStringLiteral("1")));
    QCOMPARE(numbers.size(), 10);
    QCOMPARE(numbers.first()->rect.left(), 10.0);
    QCOMPARE(numbers.last()->rect.right(), 200.0);
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        QCOMPARE(numbers[i]->text, QString::number(i + 1));
        QCOMPARE(numbers[i]->style.frame.sides, allSides);
        if (i > 0)
            QCOMPARE(numbers[i]->rect.left(), numbers[i - 1]->rect.right());
    }
    const PreparedItem &footnote
        = found(page, QStringLiteral("Печать с оборотом. Подписи печать на обороте"));
    // The footnote's bottom edge is pinned at 287.0, so it must end at that fixed height whatever
    // the table above it takes.
    QCOMPARE(footnote.rect.bottom(), 287.0);
}

void TestKm6Form::correctionColumn_data()
{
    QTest::addColumn<QVariantHash>("act");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("words");

    // With no act, the three correction cells print "-" and the total in words is the shift's own
    // 15 124.50.
    QTest::newRow("no act") << QVariantHash() << QStringLiteral("-") << QStringLiteral("-")
                            << QStringLiteral("-")
                            << QStringLiteral("Пятнадцать тысяч сто двадцать четыре рубля 50 коп.");
    // The act's 100 and 10 add up to 110.00 in the cash cell and -110.00 in the card cell. The
    // total in words rises by those 110, from 15 124.50 to 15 234.50. Both amounts keep the two
    // trailing blanks of their pattern.
    QTest::newRow("110.00 from card to cash")
        << QVariantHash{{"NAkt", "7"}, {"nalKakBnal", 100.0}, {"vBnalKakNal", 10.0}}
        << localePoint(QStringLiteral("110.00  ")) << localePoint(QStringLiteral("-110.00  "))
        << QStringLiteral("Акт № 7")
        << QStringLiteral("Пятнадцать тысяч двести тридцать четыре рубля 50 коп.");
    // An act whose only amount is korrInkass leaves all three cells at "-" and the total
    // unchanged, the same as the no-act row.
    QTest::newRow("act correcting the encashment only")
        << QVariantHash{{"NAkt", "8"}, {"korrInkass", 2000.0}} << QStringLiteral("-")
        << QStringLiteral("-") << QStringLiteral("-")
        << QStringLiteral("Пятнадцать тысяч сто двадцать четыре рубля 50 коп.");
}

void TestKm6Form::correctionColumn()
{
    QFETCH(QVariantHash, act);
    QFETCH(QString, cash);
    QFETCH(QString, card);
    QFETCH(QString, label);
    QFETCH(QString, words);

    ShiftFixture fixture;
    FormShift shift;
    // The shift is added with act false. The row's act, when it is not empty, is then attached
    // through context.idZ.
    shift.act = false;
    DocumentContext context = fixture.context(shift.addTo(fixture), 1);
    if (!act.isEmpty())
        fixture.addAct(context.idZ, act);
    const PreparedPage page = fixture.prepare(QStringLiteral("km6"), context).pages.first();

    const PreparedItem *cashCell
        = cellBefore(page, &found(page, QStringLiteral("     Выручка нал")));
    const PreparedItem *cardCell
        = cellBefore(page, &found(page, QStringLiteral("     Выручка безнал")));
    const PreparedItem *labelCell
        = cellBefore(page, &found(page, QStringLiteral("Вид реализации")));
    // All three value cells must be found before their texts are read.
    QVERIFY(cashCell && cardCell && labelCell);
    QCOMPARE(cashCell->text, cash);
    QCOMPARE(cardCell->text, card);
    QCOMPARE(labelCell->text, label);
    // A "-" stands in the middle of its cell, an amount at its right edge.
    for (const PreparedItem *cell : {cashCell, cardCell}) {
        // Masking keeps only the horizontal bits, so the cell's vertical alignment cannot affect
        // the comparison.
        const Qt::Alignment horizontal = cell->style.alignment & Qt::AlignHorizontal_Mask;
        QCOMPARE(horizontal, Qt::Alignment(cell->text == QStringLiteral("-") ? Qt::AlignHCenter
                                                                             : Qt::AlignRight));
    }
    // The total in words must be the single text after its caption.
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("Итого выручка в сумме"))),
             QStringList{words});
}

void TestKm6Form::signatories_data()
{
    QTest::addColumn<int>("operator2");
    QTest::addColumn<QString>("cashierOperator");
    // operator2 3 prints a second operator's name under the cashier-operator caption; operator2 0
    // leaves that place empty.
    QTest::newRow("second operator chosen") << 3 << QStringLiteral("Никитина А.С.");
    QTest::newRow("no second operator") << 0 << QString();
}

void TestKm6Form::signatories()
{
    QFETCH(int, operator2);
    QFETCH(QString, cashierOperator);
    ShiftFixture fixture;
    FormShift shift;
    shift.operator2 = operator2;
    const PreparedReport report = preparedForm(fixture, shift, QStringLiteral("km6"));
    const PreparedPage &page = report.pages.first();

    const QString cashier = QStringLiteral("Григорьев П.Н.");
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("Кассир"))), QStringList{cashier});
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("Смена"))), QStringList{"125"});
    // The row after "1:1" lists two "-" places, four grouped amounts, the cashier and an empty
    // last place, in that order.
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("1:1"))),
             (QStringList{"-", "-", localePoint("1 211 343.39"), localePoint("1 234 567.89"),
                          localePoint("23 224.50"), localePoint("150.00"), cashier, ""}));
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("Старший кассир"))),
             (QStringList{"", cashier}));
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("Кассир-операционист"))),
             (QStringList{"", cashierOperator}));
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("Руководитель"))),
             (QStringList{"Управляющий АЗС", "", "Кузнецова О.С."}));
    // Whichever operator2 the row sets, the word ВЫБРАТЬ must appear nowhere in the report.
    QVERIFY(!pageTexts(report).contains(QStringLiteral("ВЫБРАТЬ")));
}

void TestKm6Form::workingHours_data()
{
    QTest::addColumn<bool>("previousZReport");
    QTest::addColumn<QString>("from");
    // After a previous Z-report the working hours start at 08:05. For the register's first
    // Z-report the start is empty, while the end stays 20:10 in both rows.
    QTest::newRow("after the register's previous shift") << true << QStringLiteral("08:05");
    QTest::newRow("first Z-report of the register") << false << QString();
}

void TestKm6Form::workingHours()
{
    QFETCH(bool, previousZReport);
    QFETCH(QString, from);
    ShiftFixture fixture;
    FormShift shift;
    shift.previousZReport = previousZReport;
    const PreparedPage page = preparedForm(fixture, shift, QStringLiteral("km6")).pages.first();
    const PreparedItem *fromCell = cellUnder(page, &found(page, QStringLiteral("с")));
    const PreparedItem *toCell = cellUnder(page, &found(page, QStringLiteral("по")));
    QVERIFY(fromCell && toCell);
    QCOMPARE(fromCell->text, from);
    QCOMPARE(toCell->text, QStringLiteral("20:10"));
    // The document number repeats the shift number 125, and the date is the shift's 24.08.2015,
    // whichever row runs.
    QCOMPARE(cellUnder(page, &found(page, QStringLiteral("Номер документа")))->text,
             QStringLiteral("125"));
    QCOMPARE(cellUnder(page, &found(page, QStringLiteral("Дата составления")))->text,
             QStringLiteral("24.08.2015"));
}

void TestKm6Form::encashment_data()
{
    QTest::addColumn<bool>("encashment");
    QTest::addColumn<double>("inkass");
    QTest::addColumn<QString>("bags");
    QTest::addColumn<QStringList>("date");
    QTest::addColumn<QString>("registerInkass");
    QTest::addColumn<QString>("correction");

    // A printed date is split into separate items: quote, day, quote, month in words, year and
    // "г.". Without encashment, every item except the quotes and "г." is empty.
    const QStringList encashed{"\"", "24", "\"", "августа", "2015", "г."};
    const QStringList none{"\"", "", "\"", "", "", "г."};
    // The register's encashment of 102 000.00 comes straight from inkass 102000.0. The register's
    // correction is 2 000.00 in both rows.
    QTest::newRow("bags handed over")
        << true << 102000.0 << QStringLiteral("6124/1, 124/3") << encashed
        << localePoint(QStringLiteral("102 000.00")) << localePoint(QStringLiteral("2 000.00"));
    // The "### ###.00" pattern of the register's encashment has no digit before the point.
    QTest::newRow("no encashment")
        << false << 0.0 << QString() << none << localePoint(QStringLiteral(".00"))
        << localePoint(QStringLiteral("2 000.00"));
}

void TestKm6Form::encashment()
{
    QFETCH(bool, encashment);
    QFETCH(double, inkass);
    QFETCH(QString, bags);
    QFETCH(QStringList, date);
    QFETCH(QString, registerInkass);
    QFETCH(QString, correction);

    ShiftFixture fixture;
    FormShift shift;
    shift.encashment = encashment;
    shift.inkass = inkass;
    // The encashment fields are set before addTo, because the context is built from the shift as
    // stored.
    DocumentContext context = fixture.context(shift.addTo(fixture), 1);
    const PreparedPage page = fixture.prepare(QStringLiteral("km6"), context).pages.first();

    // The receipt line holds the bag numbers followed by the date; both are empty when nothing was
    // encashed.
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("Квитанция №"))),
             QStringList{bags} + date);
    // The account line holds the fixed account number followed by the same encashment date.
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("к/с"))),
             QStringList{"30101810900000000644"} + date);
    // The receipt order is of the shift's day, encashed or not.
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("по приходному кассовому ордеру №"))),
             (QStringList{"", "\"", "24", "\"", "августа", "2015", "г."}));

    // The station totals are compared with the strings already in context.shift, not with fixed
    // figures, so these lines only check where the totals print.
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("по сумкам"))),
             (QStringList{context.shift.inkassTotalShown, " руб."}));
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("по всем кассам"))),
             (QStringList{context.shift.registersInkass, " руб.", "сум.кор.инкасс.",
                          context.shift.correctiveInkass, " руб."}));
    // The register line holds register number 1 and its encashment, then the correction with its
    // own label.
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("по кассе №"))),
             (QStringList{"1", registerInkass, " руб.", "кор.инкассация", correction, " руб."}));
}

void TestKm6Form::shiftDateMustBeADate_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("empty") << QString();
    QTest::newRow("not dd.mm.yyyy") << QStringLiteral("2015-08-24");
}

void TestKm6Form::shiftDateMustBeADate()
{
    QFETCH(QString, date);
    ShiftFixture fixture;
    DocumentContext context = fixture.context(FormShift().addTo(fixture), 1);
    // The date is overwritten in the context after it is built, so only this preparation sees the
    // bad value. Both an empty string and an ISO date must make prepare throw ConvertError.
    context.shift.date = date;
    QVERIFY_THROWS_EXCEPTION(ConvertError, fixture.prepare(QStringLiteral("km6"), context));
}

void TestKm6Form::blankAfterAReport()
{
    ShiftFixture fixture;
    // The register numbers expected below are register 1's, the same as in the "after register 1"
    // row of blankShowsTheRegisterOpenedLast.
    const PreparedReport report = preparedForm(fixture, FormShift(), QStringLiteral("km6-blank"));
    const PreparedPage &page = report.pages.first();

    // The station's requisites, the register of the report opened last and the manager print.
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("производителя"))),
             QStringList{"00112233"});
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("регистрационный"))),
             QStringList{"1473920"});
    // These station texts are only required somewhere on the page, not at a given place.
    for (const QString &text :
         {QStringLiteral("ООО \"Велморан-Нефтепродукт\""), QStringLiteral("41782315"),
          QStringLiteral("ШТРИХ-ФР-К"), QStringLiteral("40702810512000004187")})
        QVERIFY2(findItem(page, text), qPrintable(text));
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("Руководитель"))),
             (QStringList{"Управляющий АЗС", "", "Кузнецова О.С."}));

    // Everything of the shift is left to the hand.
    for (const QString &caption :
         {QStringLiteral("Кассир"), QStringLiteral("Смена"), QStringLiteral("Старший кассир"),
          QStringLiteral("Кассир-операционист"), QStringLiteral("Итого выручка в сумме")}) {
        const QStringList after = textsAfter(page, &found(page, caption));
        // The texts after each caption, joined, must give an empty string, so empty cells may
        // still follow a caption.
        QVERIFY2(after.join(QString()).isEmpty(), qPrintable(caption));
    }
    QVERIFY(cellBefore(page, &found(page, QStringLiteral("     Выручка нал")))->text.isEmpty());
    QVERIFY(cellBefore(page, &found(page, QStringLiteral("Вид реализации")))->text.isEmpty());
    // The receipt keeps its quotes and "г.", but every value item is empty.
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("Квитанция №"))),
             (QStringList{"", "\"", "", "\"", "", "", "г."}));
    QCOMPARE(cellUnder(page, &found(page, QStringLiteral("Дата составления")))->text, QString());
    // The whole report is searched for texts a shift would print: a cashier's surname, the shift's
    // date, an act's label and the start of the total in words.
    const QString texts = pageTexts(report);
    for (const QString &shiftText : {QStringLiteral("Григорьев"), QStringLiteral("24.08.2015"),
                                     QStringLiteral("Акт №"), QStringLiteral("Пятнадцать")})
        QVERIFY2(!texts.contains(shiftText), qPrintable(shiftText));

    // Only an empty place and the currency remain after the encashment note, and the bag line is
    // not printed at all.
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("Примечание, общая сумма инкассации:"))),
             (QStringList{"", " руб."}));
    QVERIFY(!findItem(page, QStringLiteral("по сумкам")));
}

// The blank prints the register numbers of the Z-report a document opened last: none right
// after start, and none after a register that has no Z-report for the shift, whatever register
// was opened before it.
void TestKm6Form::blankShowsTheRegisterOpenedLast_data()
{
    QTest::addColumn<QList<int>>("opened");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QString>("registration");
    QTest::newRow("right after start") << QList<int>{} << "" << "";
    QTest::newRow("after register 1") << QList<int>{1} << "00112233" << "1473920";
    QTest::newRow("after register 1, then 2 without a report") << QList<int>{1, 2} << "" << "";
}

void TestKm6Form::blankShowsTheRegisterOpenedLast()
{
    QFETCH(QList<int>, opened);
    QFETCH(QString, manufacturer);
    QFETCH(QString, registration);
    ShiftFixture fixture;
    const qint32 shift = FormShift().addTo(fixture);
    // A km6 is prepared for each listed register, in order, so the last entry is the register
    // opened last.
    for (const int kassa : opened) {
        DocumentContext context = fixture.context(shift, kassa);
        fixture.prepare(QStringLiteral("km6"), context);
    }
    // The blank is always prepared for register 1. In the {1, 2} row, its empty numbers therefore
    // come from register 2 being opened last, not from the blank's own register.
    DocumentContext context = fixture.context(shift, 1);
    const PreparedPage page = fixture.prepare(QStringLiteral("km6-blank"), context).pages.first();
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("производителя"))), QStringList{manufacturer});
    QCOMPARE(textsAfter(page, &found(page, QStringLiteral("регистрационный"))), QStringList{registration});
    // The station code prints in every row, whether or not any register was opened.
    QVERIFY(findItem(page, QStringLiteral("41782315")));
}

QTEST_MAIN(TestKm6Form)
#include "tst_km6form.moc"
