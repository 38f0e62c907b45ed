#include "app/mainwindow.h"
#include "documents/documentcommands.h"
#include "platform/ui/messages.h"
#include "refdata/edfilialazs.h"
#include "refunds/km3.h"
#include "support/desktyping.h"
#include "support/printserver.h"
#include "support/shiftfixture.h"
#include "support/station.h"
#include "support/whenshown.h"
#include "zreport/zotchet.h"

#include "platform/data/money.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cups/cups.h>

namespace {

QString withoutSpaces(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// The words and figures of the document as laid out here that the printed file does not show.
// A text wrapped in its cell reads line by line among its neighbours' lines, so each word is
// looked for; rules drawn with dashes carry none.
QStringList missingWords(const PreparedReport &report, const QString &printedText)
{
    static const QRegularExpression letterOrDigit(QStringLiteral("\\w"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QString printed = withoutSpaces(printedText);
    QStringList missing;
    for (const QString &word : pageTexts(report).split(spaces)) {
        if (word.contains(letterOrDigit) && !printed.contains(word))
            missing << word;
    }
    return missing;
}

// What differs between the job and the document as laid out here: every page on A4 in the
// document's orientation, both in the document the server took and on the queue's sheets, and
// every text of the document in it. Empty when nothing does.
QString differences(const PrintServer::Job &job, const PreparedReport &report)
{
    const bool landscape = report.page.orientation == QPageLayout::Landscape;
    QStringList found;
    for (const QString &file : {job.document, job.pdf}) {
        const QList<PrintServer::Page> pages = PrintServer::readPdf(file).pages;
        if (pages.size() != report.pages.size())
            found << QStringLiteral("%1 pages in %2").arg(pages.size()).arg(file);
        for (const PrintServer::Page &page : pages) {
            if (!page.isA4() || page.isLandscape() != landscape)
                found << QStringLiteral("a page of %1 x %2 points%3 in %4")
                             .arg(page.size.width())
                             .arg(page.size.height())
                             .arg(page.turned ? QStringLiteral(", turned") : QString(), file);
        }
    }
    const QStringList missing = missingWords(report, PrintServer::readPdf(job.document).text);
    if (!missing.isEmpty())
        found << QStringLiteral("words missing: ") + missing.join(QStringLiteral(" | "));
    return found.join(u'\n');
}

QString money(double rubles)
{
    return Money::fromDouble(rubles).toString(2);
}

// The demo station's window with shift 1453 of three registers typed in full at the desk, with
// a bag for each register, so that it can be accepted; boxes to the operator are recorded.
class CompleteShift
{
public:
    CompleteShift()
    {
        if (!typing.showActive())
            return;
        typing.openShift(QStringLiteral("1453"));
        for (int kassa = 1; kassa <= 3; ++kassa) {
            const QHash<QString, QString> z = figures(kassa);
            for (auto it = z.cbegin(); it != z.cend(); ++it)
                typing.typeZ(kassa, it.key(), it.value());
        }
        for (int kassa = 1; kassa <= 3; ++kassa)
            typing.typeBag(QString::number(60 + kassa), figures(kassa).value("INKASS"));
    }

    bool complete() const { return main().curIdDovra > 0 && main().btnDataAccept->isEnabled(); }

    // Register k sold 5 000 + 100·k rubles 50 in cash and refunded 10·k rubles 25, after its
    // last Z-report.
    QHash<QString, QString> figures(int kassa) const
    {
        const TZOtchet &panel = *main().kassPanels[kassa];
        const double sales = 5000 + 100 * kassa + 0.5;
        const double refunds = 10 * kassa + 0.25;
        const double card = 2000 + kassa;
        const double encashed = 3000 + kassa;
        return {{"ZDOC", QString::number(10 + kassa)},
                {"NZ", QString::number(100 + kassa)},
                {"NalProd", money(sales)},
                {"NalVozvrat", money(refunds)},
                {"KredProd", money(card)},
                {"KredStorno", QStringLiteral("0")},
                {"VNOS", QStringLiteral("100")},
                {"VINOS", QStringLiteral("50")},
                {"INKASS", money(encashed)},
                {"SUMKASS", money(panel.prevSumKass + sales - refunds + 100 - 50 - encashed)},
                {"NARPROD", money(panel.prevNarProd + sales + card)}};
    }

    TfMain &main() const { return *station.main; }
    QPushButton *button(int kassa, int index) const
    {
        return main().kassPanels[kassa]->printButtons().at(index);
    }
    // The cashier presses the button, which makes its panel the current one.
    void press(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The document as the window prepares it for the current register now.
    PreparedReport laidOut(const QString &name)
    {
        DocumentContext context = main().documentContext();
        return prepareReport(findDocument(name)->prepare(context));
    }

    QString jobName(const QString &document) const
    {
        return QStringLiteral("%1, смена 1453, %2").arg(document, main().edSMDate->text());
    }
    // One a line, as a box lists them.
    QString jobNames(const QStringList &documents) const
    {
        QStringList names;
        for (const QString &document : documents)
            names << jobName(document);
        return names.join(u'\n');
    }

    MessageRecorder messages;
    Station station;
    DeskTyping typing{*station.main};
};

// A change of the print server that is undone however the test ends.
class QueueChange
{
public:
    QueueChange(const QString &program, const QStringList &arguments, const QString &undo,
                const QStringList &undoArguments)
        : failure(PrintServer::administer(program, arguments))
        , m_undo(undo)
        , m_undoArguments(undoArguments)
    {}
    ~QueueChange() { PrintServer::administer(m_undo, m_undoArguments); }

    const QString failure; // empty when the change was made

private:
    QString m_undo;
    QStringList m_undoArguments;
};

QString currentUser()
{
    return QString::fromLocal8Bit(cupsUser());
}

// Where the default queue sends its jobs, for a second queue that writes the same way.
QString deviceUri()
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, PrintServer::queue.toUtf8().constData(),
                                         nullptr);
    const QString uri = dest ? QString::fromUtf8(cupsGetOption("device-uri", dest->num_options,
                                                               dest->options))
                             : QString();
    cupsFreeDests(1, dest);
    return uri;
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        const QString reason = PrintServer::unavailableReason();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
        cups_dest_t *printer = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        const bool answers = printer != nullptr;
        cupsFreeDests(1, printer);
        QVERIFY2(answers, "the print server gives no default printer: " + qgetenv("CUPS_SERVER"));
    }

    // "Печать" sends the documents one job each, in order: on the first panel of a complete
    // shift the shift-wide ones first. Each comes out on A4, KM-7 turned as a landscape page
    // is, with every text and figure of the document.
    void printAllSendsTheDocumentsInOrder_data()
    {
        QTest::addColumn<int>("kassa");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("first panel")
            << 1 << QStringList{"km7", "ko4-shift", "km6", "ko4", "ko1", "ko2"}
            << QStringList{"КМ-7", "КО-4", "КМ-6 ККМ 1", "КО-4 ККМ 1", "КО-1 ККМ 1", "КО-2 ККМ 1"};
        QTest::newRow("second panel") << 2 << QStringList{"km6", "ko4", "ko1", "ko2"}
                                      << QStringList{"КМ-6 ККМ 2", "КО-4 ККМ 2", "КО-1 ККМ 2",
                                                     "КО-2 ККМ 2"};
    }

    void printAllSendsTheDocumentsInOrder()
    {
        QFETCH(int, kassa);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, names);
        CompleteShift shift;
        QVERIFY(shift.complete());
        const int before = PrintServer::lastJobId();
        shift.press(shift.button(kassa, 0));
        QCOMPARE(shift.main().activeKass, kassa);
        QCOMPARE(shift.messages.texts(), QStringList());

        QString failure;
        const QList<PrintServer::Job> jobs = PrintServer::printedAfter(before, documents.size(),
                                                                       &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        for (int i = 0; i < documents.size(); ++i) {
            QCOMPARE(jobs.at(i).title, shift.jobName(names.at(i)));
            const PreparedReport report = shift.laidOut(documents.at(i));
            QCOMPARE(report.page.orientation == QPageLayout::Landscape, documents.at(i) == "km7");
            const QString found = differences(jobs.at(i), report);
            QVERIFY2(found.isEmpty(), qPrintable(names.at(i) + ":\n" + found));
        }
    }

    // A panel's document buttons print their one document of that register directly; the
    // refund act after the refund window is confirmed.
    void panelButtonsPrintTheirDocument_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("name");
        QTest::newRow("КМ6") << 1 << "km6" << "КМ-6 ККМ 3";
        QTest::newRow("KO4") << 2 << "ko4" << "КО-4 ККМ 3";
        QTest::newRow("KO1") << 3 << "ko1" << "КО-1 ККМ 3";
        QTest::newRow("KO2") << 4 << "ko2" << "КО-2 ККМ 3";
        QTest::newRow("KM3") << 5 << QString() << "КМ-3 нал. ККМ 3";
    }

    void panelButtonsPrintTheirDocument()
    {
        QFETCH(int, button);
        QFETCH(QString, document);
        QFETCH(QString, name);
        CompleteShift shift;
        QVERIFY(shift.complete());
        WhenShown<TfKM3> confirm([](TfKM3 *window) { window->btnKM3_Print->click(); });
        const int before = PrintServer::lastJobId();
        shift.press(shift.button(3, button));
        QCOMPARE(shift.messages.texts(), QStringList());

        QString failure;
        const QList<PrintServer::Job> jobs = PrintServer::printedAfter(before, 1, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(jobs.first().title, shift.jobName(name));
        if (document.isEmpty()) {
            const PrintServer::Printed printed = PrintServer::readPdf(jobs.first().document);
            QVERIFY(!printed.pages.isEmpty());
            for (const PrintServer::Page &page : printed.pages)
                QVERIFY(page.isA4() && !page.isLandscape());
            const QString text = withoutSpaces(printed.text);
            const QString kind = QStringLiteral("ПО НЕИСПОЛЬЗОВАННЫМ КАССОВЫМ ЧЕКАМ (НАЛ.РАСЧЕТ)");
            QVERIFY(text.contains(withoutSpaces(kind)));
            QVERIFY2(text.contains("0807634"), qPrintable(printed.text)); // the third register
            return;
        }
        const QString found = differences(jobs.first(), shift.laidOut(document));
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // A printer that cannot take the documents is named in a box with the reason, print-all
    // sends none of them, and once the printer is back the next print goes out.
    void aPrinterThatCannotPrintIsSaid_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QStringList>("undoArguments");
        QTest::addColumn<QString>("reason");
        const QString queue = PrintServer::queue;
        QTest::newRow("stopped") << "cupsdisable" << QStringList{"-r", "Нет бумаги", queue}
                                 << "cupsenable" << QStringList{queue}
                                 << "Принтер «PDF» остановлен: Нет бумаги";
        QTest::newRow("not accepting jobs")
            << "cupsreject" << QStringList{"-r", "Профилактика", queue} << "cupsaccept"
            << QStringList{queue}
            << "Принтер «PDF» не принял задание: Destination \"PDF\" is not accepting jobs.";
        QTest::newRow("job refused")
            << "lpadmin" << QStringList{"-p", queue, "-u", "deny:" + currentUser()} << "lpadmin"
            << QStringList{"-p", queue, "-u", "allow:all"}
            << "Принтер «PDF» не принял задание: Not allowed to print.";
    }

    void aPrinterThatCannotPrintIsSaid()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, undo);
        QFETCH(QStringList, undoArguments);
        QFETCH(QString, reason);
        CompleteShift shift;
        QVERIFY(shift.complete());
        const int before = PrintServer::lastJobId();
        {
            const QueueChange change(program, arguments, undo, undoArguments);
            QVERIFY2(change.failure.isEmpty(), qPrintable(change.failure));
            shift.press(shift.button(2, 0));
            QCOMPARE(shift.messages.texts(),
                     QStringList(reason + "\nНе напечатаны:\n"
                                 + shift.jobNames({"КМ-6 ККМ 2", "КО-4 ККМ 2", "КО-1 ККМ 2",
                                                   "КО-2 ККМ 2"})));
            QCOMPARE(shift.messages.messages().first().first, MessageKind::Error);
        }
        shift.messages.clear();
        shift.press(shift.button(2, 1));
        QCOMPARE(shift.messages.texts(), QStringList());
        QString failure;
        const QList<PrintServer::Job> jobs = PrintServer::printedAfter(before, 1, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(jobs.first().title, shift.jobName("КМ-6 ККМ 2"));
    }

    // A server that takes the first job and refuses the next (a quota of one job's size) stops
    // print-all there: the box names what was not printed, and nothing after it is sent.
    void printAllRefusedHalfWaySaysWhatIsLeft()
    {
        CompleteShift shift;
        QVERIFY(shift.complete());
        const int before = PrintServer::lastJobId();
        const QString quota = QStringLiteral("Quota%1").arg(before);
        const QueueChange added("lpadmin", {"-p", quota, "-E", "-v", deviceUri(), "-P",
                                            PrintServer::queueDriver(),
                                            "-o", "pdftops-renderer-default=pdftocairo",
                                            "-o", "job-k-limit=1", "-o", "job-quota-period=3600"},
                                "lpadmin", {"-x", quota});
        QVERIFY2(added.failure.isEmpty(), qPrintable(added.failure));
        const QueueChange chosen("lpadmin", {"-d", quota}, "lpadmin", {"-d", PrintServer::queue});
        QVERIFY2(chosen.failure.isEmpty(), qPrintable(chosen.failure));

        shift.press(shift.button(1, 0));
        QString failure;
        const QList<PrintServer::Job> jobs = PrintServer::printedAfter(before, 1, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(jobs.first().title, shift.jobName("КМ-7"));
        QCOMPARE(shift.messages.texts(),
                 QStringList("Принтер «" + quota + "» не принял задание: Quota limit reached."
                             + "\nНе напечатаны:\n"
                             + shift.jobNames({"КО-4", "КМ-6 ККМ 1", "КО-4 ККМ 1", "КО-1 ККМ 1",
                                               "КО-2 ККМ 1"})));
    }

    // РЕКВИЗИТЫ → ПЕЧАТАТЬ puts the requisites window's picture on one A4 page.
    void theRequisitesComeOutAsOnePage()
    {
        MessageRecorder messages;
        Station station;
        TfEdFILIALAZS requisites(station.dm.get(), station.main.get());
        station.main->setReferenceEditors(&requisites, nullptr, nullptr);
        station.main->FormActivate();
        const int before = PrintServer::lastJobId();
        station.main->mREKVIZITprnClick();
        QCOMPARE(messages.texts(), QStringList());

        QString failure;
        const QList<PrintServer::Job> jobs = PrintServer::printedAfter(before, 1, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(jobs.first().title, QStringLiteral("Реквизиты АЗС"));
        const PrintServer::Printed printed = PrintServer::readPdf(jobs.first().pdf);
        QCOMPARE(printed.pages.size(), 1);
        QVERIFY(printed.pages.first().isA4());
        QVERIFY(printed.images >= 1);
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
