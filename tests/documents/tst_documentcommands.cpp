/*
 * Tests the document command table and the print paths built on it. These cover name lookup, the
 * choice between preview and print by sender, and the order print-all goes through for first and
 * other registers. They also check that documents of different registers prepared one after
 * another keep their own rows. The last group covers the job names a print queue shows and the
 * single error message given when no printer can take the jobs or one refuses a job.
 * ThreeRegisters supplies a shift whose number and date jobNames appends to each expected job
 * name.
 */
#include "documents/documentcommands.h"
#include "platform/report/reportoutput.h"
#include "platform/ui/messages.h"
#include "support/printserver.h"
#include "support/shiftfixture.h"

#include <QPushButton>
#include <QTest>

class TestDocumentCommands : public QObject
{
    Q_OBJECT

private slots:
    void namesAreUniqueAndFound();
    void senderDecidesPreviewOrPrint();
    void printAllOrder_data();
    void printAllOrder();
    void documentsInOneFileKeepTheirOwnRows();
    void printJobsNameTheirDocuments();
    void printThatCannotHappenIsSaid_data();
    void printThatCannotHappenIsSaid();
    void printAllStopsAtARefusedDocumentAndSaysWhatIsLeft();
};

namespace {

// A shift of three registers, each with its Z-report.
struct ThreeRegisters
{
    ThreeRegisters()
    {
        // Shift number 1453 on 13.12.2026 is what jobNames puts into every expected job name.
        shift = fixture.addShift(QDate(2026, 12, 13), QStringLiteral("1453"));
        // Z-reports numbered 101 to 103, all closed at the same time.
        for (int kassa = 1; kassa <= 3; ++kassa)
            fixture.addZReport(shift, kassa, {{"NZ", 100 + kassa}, {"ZDate", closed}});
    }
    DocumentContext context(int kassa) { return fixture.context(shift, kassa); }

    const QDateTime closed{QDate(2026, 12, 13), QTime(20, 0)};
    ShiftFixture fixture;
    qint32 shift = 0;
};

QStringList jobNames(const QStringList &documents)
{
    QStringList names;
    for (const QString &document : documents)
        names.append(document + QStringLiteral(", смена 1453, 13.12.2026"));
    return names;
}

} // namespace

void TestDocumentCommands::namesAreUniqueAndFound()
{
    const QStringList names = documentNames();
    QVERIFY(names.contains(QStringLiteral("procedure")));
    QVERIFY(names.contains(QStringLiteral("instruction")));
    // A set no smaller than the list means no name appears twice.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    for (const QString &name : names) {
        const DocumentCommand *command = findDocument(name);
        QVERIFY(command && command->prepare && !command->caption.isEmpty());
        QCOMPARE(command->name, name);
    }
    // Lookup is by the short name only; other strings, and an empty one, give nullptr.
    QCOMPARE(findDocument(QStringLiteral("ПОРЯДОК ОТЧЕТА")), nullptr);
    QCOMPARE(findDocument(QString()), nullptr);
}

void TestDocumentCommands::senderDecidesPreviewOrPrint()
{
    QPushButton barButton;
    QPushButton panelButton;
    // Preview when the sender is the bar button itself, print when it is any other button.
    QCOMPARE(outputForSender(&barButton, &barButton), OutputMode::Preview);
    QCOMPARE(outputForSender(&panelButton, &barButton), OutputMode::Print);
}

void TestDocumentCommands::printAllOrder_data()
{
    QTest::addColumn<bool>("firstRegister");
    QTest::addColumn<bool>("shiftDone");
    QTest::addColumn<QStringList>("expected");
    const QStringList registerSet{"km6", "ko4", "ko1", "ko2"};
    // Only the first register of a completed shift adds the shift-wide documents, ahead of the
    // register's own four.
    QTest::newRow("first register, shift done")
        << true << true << QStringList{"km7", "ko4-shift"} + registerSet;
    QTest::newRow("first register, shift incomplete") << true << false << registerSet;
    QTest::newRow("second register, shift done") << false << true << registerSet;
}

void TestDocumentCommands::printAllOrder()
{
    QFETCH(bool, firstRegister);
    QFETCH(bool, shiftDone);
    QFETCH(QStringList, expected);
    QCOMPARE(printAllSequence(firstRegister, shiftDone), expected);
}

// Documents of several registers go into one file: each must print its own Z-report, although
// the next one reopens the datasets its fields read.
void TestDocumentCommands::documentsInOneFileKeepTheirOwnRows()
{
    ShiftFixture fixture;
    const qint32 shift = fixture.addShift(QDate(2016, 3, 5), QStringLiteral("7"));
    const QDateTime closed(QDate(2016, 3, 5), QTime(20, 0));
    fixture.addZReport(shift, 1, {{"NZ", 111}, {"ZDate", closed}, {"NalProd", 1000.0}});
    fixture.addZReport(shift, 2, {{"NZ", 222}, {"ZDate", closed}, {"NalProd", 2000.0}});
    DocumentContext first = fixture.context(shift, 1);
    // Prepared one after another: the second preparation reopens the datasets the first one read,
    // yet the first report must keep register 1's rows.
    QList<PreparedReport> reports = prepareDocuments({QStringLiteral("km6")}, first);
    DocumentContext second = fixture.context(shift, 2);
    reports += prepareDocuments({QStringLiteral("km6")}, second);
    QCOMPARE(reports.size(), 2);
    const QStringList numbers{QStringLiteral("111"), QStringLiteral("222")};
    for (int i = 0; i < 2; ++i) {
        const QString texts = pageTexts(reports.at(i));
        // Splitting into lines matches the Z-report number as a whole printed text, not as part of
        // another one.
        QVERIFY2(texts.split(u'\n').contains(numbers.at(i)), qPrintable(texts));
        QVERIFY(!texts.split(u'\n').contains(numbers.at(1 - i)));
        // The amount in words: 1 000 for register 1, 2 000 for register 2.
        QVERIFY(texts.contains(i == 0 ? QStringLiteral("Одна тысяча") : QStringLiteral("Две тысячи")));
    }
}

// The queue shows what each job is: the form, the register for a register's own documents, the
// shift's number and date.
void TestDocumentCommands::printJobsNameTheirDocuments()
{
    ThreeRegisters shift;
    MessageRecorder messages;
    PrintRecorder printed;
    DocumentContext first = shift.context(1);
    // Register 1 of a completed shift prints six jobs and register 2 prints four, ten in all;
    // shift-wide forms carry no register in their names.
    printAll(first, true, true);
    DocumentContext second = shift.context(2);
    printAll(second, false, true);
    QCOMPARE(printed.documentNames(),
             jobNames({"КМ-7", "КО-4", "КМ-6 ККМ 1", "КО-4 ККМ 1", "КО-1 ККМ 1", "КО-2 ККМ 1",
                       "КМ-6 ККМ 2", "КО-4 ККМ 2", "КО-1 ККМ 2", "КО-2 ККМ 2"}));
    QCOMPARE(messages.texts(), QStringList());
}

void TestDocumentCommands::printThatCannotHappenIsSaid_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no default printer") << QString() << "Принтер по умолчанию не задан.";
    QTest::newRow("no such printer") << "Kassa-3" << "Принтер «Kassa-3» не найден.";
}

// With no printer to take them, a panel's button and print-all say which documents were not
// printed and why, and go no further.
void TestDocumentCommands::printThatCannotHappenIsSaid()
{
    QFETCH(QString, printer);
    QFETCH(QString, reason);
    // Keeps printers absent for the whole test, so both print paths fail before any job is sent.
    const PrintServer::Absent noPrinter;
    ThreeRegisters shift;
    MessageRecorder messages;
    DocumentContext context = shift.context(2);
    // An empty printer name gives the no-default reason; a name that is not found gives the
    // not-found reason.
    context.printer = printer;

    outputDocument(*findDocument(QStringLiteral("km6")), context, OutputMode::Print);
    // One error box naming the single job that was not printed.
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().first, MessageKind::Error);
    QCOMPARE(messages.texts().first(),
             reason + "\nНе напечатаны:\n" + jobNames({"КМ-6 ККМ 2"}).join(u'\n'));

    messages.clear();
    // Register 2 gets no shift-wide documents, so the one message lists its four own documents.
    printAll(context, false, true);
    QCOMPARE(messages.texts(),
             QStringList(reason + "\nНе напечатаны:\n"
                         + jobNames({"КМ-6 ККМ 2", "КО-4 ККМ 2", "КО-1 ККМ 2", "КО-2 ККМ 2"})
                               .join(u'\n')));
}

// A document the printer refuses stops print-all: the box names it and those not sent after it,
// not those already printed.
void TestDocumentCommands::printAllStopsAtARefusedDocumentAndSaysWhatIsLeft()
{
    ThreeRegisters shift;
    MessageRecorder messages;
    PrintRecorder printed;
    // The recorder refuses register 1's КО-4 job with the refusal text below.
    printed.refused = jobNames({"КО-4 ККМ 1"});
    printed.refusal = QStringLiteral("Принтер «Kassa» не принял задание.");
    DocumentContext context = shift.context(1);
    printAll(context, true, true);
    // The refused job still reaches the recorder; the jobs after it are never sent.
    QCOMPARE(printed.documentNames(), jobNames({"КМ-7", "КО-4", "КМ-6 ККМ 1", "КО-4 ККМ 1"}));
    // The message names the refused job and the two after it, not the three printed before it.
    QCOMPARE(messages.texts(),
             QStringList("Принтер «Kassa» не принял задание.\nНе напечатаны:\n"
                         + jobNames({"КО-4 ККМ 1", "КО-1 ККМ 1", "КО-2 ККМ 1"}).join(u'\n')));
}

QTEST_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"
