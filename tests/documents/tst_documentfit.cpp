/*
 * Prepares every document against a worst-case station and checks that no printed text leaves its
 * cell or the margins, or lies over another text. StressShift fills each requisite, name and
 * number to its column length and gives five past shifts and the current one large sums and
 * counters. It also adds encashments, correction acts and refund receipts. everyItemFitsItsCell
 * collects the report's own overflow records and a pairwise overlap scan into one failure message.
 * cashierSignsUnderTheManager checks that the two signature hints of four forms share their left
 * edges.
 */
#include "support/shiftfixture.h"

#include "documents/documentcommands.h"
#include "platform/data/money.h"

#include <QTest>

namespace {

// A phrase cut to a column's full length: what a field of that length holds when filled up.
QString atLength(const QString &phrase, int length)
{
    // Aborts the run rather than let a short phrase quietly test less than the full column width.
    if (phrase.size() < length)
        qFatal("«%s» is shorter than %d characters", qPrintable(phrase), length);
    // For example, "624117/00012345" has exactly 15 characters and comes back whole when cut to
    // 15.
    return phrase.left(length);
}

// A station whose every name and requisite fills its column, with registers that have run for
// years: cumulative counters near a billion, sums with as many digits as the forms' patterns
// show, refund receipts with numbers as long as they may be typed.
class StressShift
{
public:
    StressShift()
    {
        // Requisites and registers are filled first; the past shifts come before the current one,
        // so the current shift is the newest and its Z-reports the last.
        fillRequisites();
        fillRegisters();
        addPastShifts();
        shift = fixture.addShift(day, QStringLiteral("9999999999"), 2, 3);
        for (int kassa = 1; kassa <= registers; ++kassa)
            addZReport(shift, kassa, day, 99998);
        // Three encashment entries with 15-character numbers, each with the same nine-digit sum.
        fixture.addEncashment(shift, day,
                              {{atLength(QStringLiteral("624117/00012345"), 15), 333333333.33},
                               {atLength(QStringLiteral("624117/00012346"), 15), 333333333.33},
                               {atLength(QStringLiteral("624117/00012347"), 15), 333333333.33}});
        addRefunds();
    }

    static constexpr int registers = 3;
    const QDate day{2026, 9, 30};
    ShiftFixture fixture;
    qint32 shift = 0;

private:
    void fillRequisites()
    {
        // One long name cut to 63 characters fills every person column.
        const QString longFio
            = QStringLiteral("Константинопольская-Верхнеднепровская Ангелина-Мария Вячеславовна");
        fixture.station.run(
            QStringLiteral(
                "UPDATE AZSFILIAL SET nazvRBE = :nazv, adresRBE = :adres, telRBE = :tel, "
                "OKPO = '99999999', INN = '9999999999', OKDP = '9999999', DIREKTOR = :fio, "
                "FILIAL = :filial, RUKDOLJN = :rukdoljn, RUKFIO = :fio, GLBUHDOLJN = :glbuhdoljn, "
                "GLBUHFIO = :fio, UPRAVDOLJN = :upravdoljn, UPRAVFIO = :fio, BUHGALTER = :fio, "
                "BANK = :bank, RSchet = '4070281091234567890123456', "
                "KSchet = '3010181090000000064499999', BIK = '0449999999'"),
            {{QStringLiteral("nazv"), atLength(QStringLiteral("ООО \"Северо-Западнефтепродукты\""), 31)},
             {QStringLiteral("adres"),
              atLength(QStringLiteral("162608, Российская Федерация, Вологодская область, городской "
                                      "округ Череповец, г. Череповец, Северное шоссе, д. 142, "
                                      "корп. 3, стр. 12"),
                       127)},
             {QStringLiteral("tel"),
              atLength(QStringLiteral("+7 (8202) 55-17-40, 55-17-41, 55-17-42, факс +7 (8202) 55-17-43"), 63)},
             {QStringLiteral("fio"), atLength(longFio, 63)},
             {QStringLiteral("filial"), atLength(QStringLiteral("АЗС №117 Северо-Западный филиал"), 31)},
             {QStringLiteral("rukdoljn"),
              atLength(QStringLiteral("Заместитель генерального директора по коммерческой деятельности"), 63)},
             {QStringLiteral("glbuhdoljn"),
              atLength(QStringLiteral("Главный бухгалтер Северо-Западного филиала по розничным продажам"), 63)},
             {QStringLiteral("upravdoljn"),
              atLength(QStringLiteral("Управляющий автозаправочной станцией с магазином сопутствующих товаров"), 63)},
             {QStringLiteral("bank"),
              atLength(QStringLiteral("Публичное акционерное общество \"Сбербанк России\", Северо-Западный "
                                      "банк, Вологодское отделение № 8638"),
                       100)}});
    }

    void fillRegisters()
    {
        fixture.station.run(QStringLiteral("UPDATE KKMnazv SET KKMnazv = :name"),
                            {{QStringLiteral("name"),
                              atLength(QStringLiteral("ШТРИХ-М-ФР-К версия 02 с электронной контрольной лентой защищённой"), 63)}});
        // A 14-character prefix followed by the register number gives 15 characters for registers
        // 1 to 3.
        fixture.station.run(QStringLiteral("UPDATE KKM SET NPROIZV = '00112233445566' || nKass, "
                                           "NREG = '14739202600000' || nKass"));
        // Operators 2 and 3 get full-length names.
        fixture.station.run(QStringLiteral("UPDATE AZSOPER SET OperatorFIO = :a WHERE idOperator = 2"),
                            {{QStringLiteral("a"),
                              atLength(QStringLiteral("Преображенская-Голенищева-Кутузова Елизавета-Мария Вячеславовна"), 63)}});
        fixture.station.run(QStringLiteral("UPDATE AZSOPER SET OperatorFIO = :a WHERE idOperator = 3"),
                            {{QStringLiteral("a"),
                              atLength(QStringLiteral("Бестужев-Рюмин-Верхнеднепровский Константин-Александр Ильич-Оглы"), 63)}});
    }

    // Five closed shifts before, so that the journal has its five Z-reports a register.
    void addPastShifts()
    {
        // Days day−5 to day−1, with shift numbers "999999999" followed by 5 to 1 and Z-report
        // numbers 99993 to 99997, below the current shift's 99998.
        for (int back = 5; back >= 1; --back) {
            const QDate past = day.addDays(-back);
            const qint32 id = fixture.addShift(past, QStringLiteral("999999999") + QString::number(back), 2,
                                               3, true);
            for (int kassa = 1; kassa <= registers; ++kassa)
                addZReport(id, kassa, past, 99998 - back);
        }
    }

    void addZReport(qint32 idDovra, int kassa, const QDate &date, int number)
    {
        const qint32 idZ = fixture.addZReport(
            idDovra, kassa,
            {{QStringLiteral("NZ"), number},
             {QStringLiteral("ZDOC"), atLength(QStringLiteral("999999999999999"), 15)},
             {QStringLiteral("ZDate"), QDateTime(date, QTime(23, 59))},
             {QStringLiteral("NalProd"), 222222222.22},
             {QStringLiteral("NalVozvrat"), 99999999.99},
             {QStringLiteral("KredProd"), 111111111.11},
             {QStringLiteral("KredStorno"), 99999999.99},
             {QStringLiteral("VNOS"), 333333333.33},
             {QStringLiteral("VINOS"), 333333333.33},
             {QStringLiteral("INKASS"), 333333333.33},
             {QStringLiteral("SumKass"), 333333333.33},
             {QStringLiteral("NarPROD"), 999999999.99 - (day.toJulianDay() - date.toJulianDay())}});
        // Every Z-report gets a 20-character act with the largest corrections.
        fixture.addAct(idZ, {{QStringLiteral("NAkt"), atLength(QStringLiteral("99999999999999999999"), 20)},
                             {QStringLiteral("nalKakBnal"), 99999999.99},
                             {QStringLiteral("BnalKakNal"), 99999999.99},
                             {QStringLiteral("vNalKakBnal"), 99999999.99},
                             {QStringLiteral("vBnalKakNal"), 99999999.99},
                             {QStringLiteral("korrInkass"), 333333333.33},
                             {QStringLiteral("korrVnos"), 333333333.33}});
    }

    // Receipts of both kinds on register 1, numbers of the ten characters the refund grid takes.
    void addRefunds()
    {
        // The current shift's Z-report of register 1, taken from a fresh context.
        const qint32 idZ = fixture.context(shift, 1).idZ;
        // Three rounds of one cash and one non-cash receipt, six rows in all; numbers "9999999990"
        // to "9999999992" are ten characters each.
        for (int i = 0; i < 3; ++i) {
            for (const bool cash : {true, false}) {
                fixture.station.run(QStringLiteral("INSERT INTO VOZVRAT (idz, nalbnal, NVCheka, SVCheka) "
                                                   "VALUES (:z, :cash, :number, :sum)"),
                                    {{QStringLiteral("z"), idZ},
                                     {QStringLiteral("cash"), cash},
                                     {QStringLiteral("number"), QStringLiteral("999999999") + QString::number(i)},
                                     {QStringLiteral("sum"), QVariant::fromValue(Money::fromDouble(333333333.33))}});
            }
        }
    }
};

QString kindName(Overflow kind)
{
    switch (kind) {
    case Overflow::TooWide:
        return QStringLiteral("too wide");
    case Overflow::TooTall:
        return QStringLiteral("too tall");
    case Overflow::OutsidePrintableArea:
        return QStringLiteral("outside the margins");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

QString rectText(const QRectF &rect)
{
    // Position and size to one decimal, for example "12.0 30.5 40.0×5.0 mm".
    return QStringLiteral("%1 %2 %3×%4 mm")
        .arg(rect.x(), 0, 'f', 1)
        .arg(rect.y(), 0, 'f', 1)
        .arg(rect.width(), 0, 'f', 1)
        .arg(rect.height(), 0, 'f', 1);
}

// Two printed texts whose cells cover the same spot: one would print over the other.
QStringList overlappingTexts(const PreparedReport &report)
{
    // Rectangles that only touch, or overlap by no more than 0.05 in either direction, do not
    // count.
    constexpr qreal tolerance = 0.05;
    QStringList found;
    for (int page = 0; page < report.pages.size(); ++page) {
        const QList<PreparedItem> &items = report.pages[page].items;
        // Each pair on a page is checked once, j after i; items whose text is blank or only spaces
        // are skipped on either side.
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].text.trimmed().isEmpty())
                continue;
            for (qsizetype j = i + 1; j < items.size(); ++j) {
                const QRectF common = items[i].rect.intersected(items[j].rect);
                if (!items[j].text.trimmed().isEmpty() && common.width() > tolerance
                    && common.height() > tolerance) {
                    found << QStringLiteral("page %1: «%2» at %3 over «%4» at %5")
                                 .arg(page + 1)
                                 .arg(items[i].text, rectText(items[i].rect), items[j].text,
                                      rectText(items[j].rect));
                }
            }
        }
    }
    return found;
}

} // namespace

class TestDocumentFit : public QObject
{
    Q_OBJECT

private slots:
    void everyItemFitsItsCell_data();
    void everyItemFitsItsCell();
    void cashierSignsUnderTheManager_data();
    void cashierSignsUnderTheManager();
};

void TestDocumentFit::everyItemFitsItsCell_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kassa");
    for (const QString &name : documentNames())
        QTest::newRow(qPrintable(name)) << name << 1;
    // The shift-wide forms list every register: the last one's documents as well.
    QTest::newRow("km6 of register 3") << QStringLiteral("km6") << 3;
    QTest::newRow("ko4 of register 3") << QStringLiteral("ko4") << 3;
}

// Every text of every document of the stress shift prints inside its cell and inside the
// margins, without running over another text; a failure names the document, the item and the
// text.
void TestDocumentFit::everyItemFitsItsCell()
{
    QFETCH(QString, name);
    QFETCH(int, kassa);
    StressShift stress;
    DocumentContext context = stress.fixture.context(stress.shift, kassa);
    // Blanks print the numbers of the register's report opened last.
    openZActive(context);
    const DocumentCommand *command = findDocument(name);
    QVERIFY(command);
    // A document with no applies check always applies; one that does not apply to this shift fails
    // here rather than passing with nothing printed.
    QVERIFY2(!command->applies || command->applies(context), "the stress shift has it to print");
    const PreparedReport report = stress.fixture.prepare(name, context);
    QVERIFY(!report.pages.isEmpty());

    QStringList problems;
    // All problems are gathered before the single check, so one failure lists every overflow and
    // overlap of the document.
    for (const ReportOverflow &overflow : report.overflows()) {
        problems << QStringLiteral("%1, page %2, item %3 at %4: %5: «%6»")
                        .arg(name)
                        .arg(overflow.page + 1)
                        .arg(overflow.item)
                        .arg(rectText(overflow.rect), kindName(overflow.kind), overflow.text);
    }
    for (const QString &overlap : overlappingTexts(report))
        problems << name + QStringLiteral(", ") + overlap;
    QVERIFY2(problems.isEmpty(), qPrintable(u'\n' + problems.join(u'\n')));
}

void TestDocumentFit::cashierSignsUnderTheManager_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"km7", "km7-blank", "transfer", "transfer-blank"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// "Старший кассир" signs in the cells under the manager's signature and name.
void TestDocumentFit::cashierSignsUnderTheManager()
{
    QFETCH(QString, name);
    StressShift stress;
    DocumentContext context = stress.fixture.context(stress.shift, 1);
    const PreparedReport report = stress.fixture.prepare(name, context);
    // Each hint must appear exactly twice across all pages, under the manager and under the
    // cashier, at the same left edge.
    for (const QString &hint : {QStringLiteral("(подпись)"), QStringLiteral("(расшифровка подписи)")}) {
        QList<qreal> lefts;
        for (const PreparedPage &page : report.pages) {
            for (const PreparedItem &item : page.items) {
                if (item.text == hint)
                    lefts << item.rect.left();
            }
        }
        QCOMPARE(lefts.size(), 2);
        QCOMPARE(lefts.last(), lefts.first());
    }
}

QTEST_MAIN(TestDocumentFit)
#include "tst_documentfit.moc"
