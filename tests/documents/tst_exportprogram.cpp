/*
 * Checks the export program in two ways: by launching its executable with argument lists, and by
 * calling exportFromArguments in-process while a PrintRecorder takes the print jobs. initTestCase
 * builds everything once in the temporary directory. That means an upgraded database holding shift
 * 117 of 2016-03-05 with Z-reports for registers 1 and 2, a copy that was never upgraded, a copy
 * stamped as version 5 with an extra table, and a text file that is not a database. The refusal
 * rows expect exit code 2 for malformed or conflicting arguments and 1 for failures with
 * well-formed ones. The export and print slots check that the database digest does not change, and
 * the print slots compare each job's pages and text with the same documents exported to one file.
 */
#include "db/schemaupgrade.h"
#include "documents/documentexport.h"
#include "documents/periodbook.h"
#include "support/savedpdf.h"
#include "support/testdatabase.h"

#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/report/reportoutput.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPrinterInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one child run of the program, read by the refusal and newer-file tests.
struct Run
{
    // Stays -1 when runExport gives up after its timeout or the child ends abnormally, so no real
    // exit code matches it.
    int exitCode = -1;
    QString output; // stdout and stderr together
};

// Starts the executable named by the EXPORT_PROGRAM build definition and waits up to 60 seconds
// for it. Stdout and stderr are merged so one contains() check finds a message on either stream.
Run runExport(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the program must manage headless
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(EXPORT_PROGRAM), arguments);
    // On timeout the default Run comes back with exit code -1 and empty output, so the row fails
    // instead of the test hanging.
    if (!process.waitForFinished(60000))
        return {};
    // A crash reports -1 rather than whatever exitCode() holds after an abnormal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// What the print queue shows for the jobs of the test's shift.
QStringList jobNames(const QStringList &documents)
{
    // Each name gets the shift's suffix, for example "КМ-7" becomes "КМ-7, смена 117, 05.03.2016".
    // This matches the shift number 117 and date 2016-03-05 inserted by initTestCase.
    QStringList names;
    for (const QString &document : documents)
        names.append(document + QStringLiteral(", смена 117, 05.03.2016"));
    return names;
}

// Returns the SHA-256 of the whole file, or an empty array if it cannot be opened, so two
// unreadable files compare equal.
QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

} // namespace

// Slots share the files built in initTestCase and run in declaration order.
// exportsTheSheetAndNothingElse compares the directory's whole file listing, so the slots before
// it remove the PDFs they write. printsADocumentOfAPeriodAsOneJob runs last and leaves
// accepted.mdb and journal.pdf behind.
class TestExportProgram : public QObject
{
    Q_OBJECT

private:
    // Holds every database and output file; it is removed when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_database;
    QString m_oldDatabase; // as delivered, never opened by the program
    QString m_newerDatabase; // left by a newer version of the program
    // 4096 bytes of 'x', used for the "not a database" refusal.
    QString m_notADatabase;
    // Id of the single DOVRA row inserted by initTestCase and passed as --shift; it stays 0 until
    // then.
    qint32 m_shift = 0;

    // Only builds a path inside the temporary directory; the file need not exist.
    QString out(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase();
    void refusesWhatItCannotExport_data();
    void refusesWhatItCannotExport();
    void exportsTheSheetAndNothingElse_data();
    void exportsTheSheetAndNothingElse();
    void exportsANewerFileWithANote();
    void printsEachDocumentAsTheWindowDoes_data();
    void printsEachDocumentAsTheWindowDoes();
    void stopsAtADocumentThePrinterRefuses();
    void printsADocumentOfAPeriodAsOneJob();
};

void TestExportProgram::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("old")));
    // Created in its own subdirectory because freshDatabase takes a directory. It is never
    // upgraded, which the "database not upgraded" row relies on.
    m_oldDatabase = freshDatabase(m_dir.filePath(QStringLiteral("old")));
    m_database = freshDatabase(m_dir.path());
    m_notADatabase = out(QStringLiteral("notes.txt"));
    QFile notes(m_notADatabase);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    // Content that no database driver accepts as a header.
    notes.write(QByteArray(4096, 'x'));
    notes.close();
    Connection connection(QStringLiteral("setup"));
    connection.open(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(m_database));
    Query query(&connection);
    // The shift and Z-report rows below are written only after the schema upgrade has succeeded.
    QVERIFY(SchemaUpgrade(connection, query).upgradeSchema());
    query.setSql(QStringLiteral("INSERT INTO DOVRA (DovraDate, DovraNBUKTS) VALUES ('2016-03-05', '117')"));
    query.execSql();
    query.setSql(QStringLiteral("SELECT max(idDOVRA) AS id FROM DOVRA"));
    query.open();
    // The test inserts one shift, so max() yields its id.
    m_shift = query.field(QStringLiteral("id")).asInteger();
    QVERIFY(m_shift > 0);
    // Z-reports of registers 1 and 2; register 3 has none in the shift.
    query.setSql(QStringLiteral("INSERT INTO ZOTCHET (idDOVRA, idKKM, NZ, ZDate) "
                                "SELECT :shift, idKKM, 100 + nKass, '2016-03-05 20:00:00' FROM KKM "
                                "WHERE nKass IN (1, 2)"));
    // Binds the shift id so both Z-reports belong to it; register 3 gets none, which is why no set
    // for it appears in the print jobs.
    query.setParam(QStringLiteral("shift"), m_shift);
    query.execSql();
    // Closed before the file is copied below, so the copy is taken with no connection open on it.
    connection.close();

    // The same station after a newer program worked on it.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("newer")));
    m_newerDatabase = m_dir.filePath(QStringLiteral("newer/AZSVELMORAN.mdb"));
    QVERIFY(QFile::copy(m_database, m_newerDatabase));
    Connection newer(QStringLiteral("newer"));
    newer.open(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(m_newerDatabase));
    Query newerQuery(&newer);
    // Version 5 is above the version 3 this program knows, as the note in
    // exportsANewerFileWithANote states. The unknown table must not stop the export either.
    newerQuery.setSql(QStringLiteral("UPDATE db_version SET version = 5"));
    newerQuery.execSql();
    newerQuery.setSql(QStringLiteral("CREATE TABLE future (anything TEXT)"));
    newerQuery.execSql();
}

void TestExportProgram::refusesWhatItCannotExport_data()
{
    // Each row holds arguments, an expected exit code, and a fragment that must appear in the
    // merged output. Rows that name an output file all point at refused.pdf, which must never be
    // created.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString shift = QString::number(m_shift);
    const QString pdf = out(QStringLiteral("refused.pdf"));
    // With no arguments, the first thing reported is the missing --db.
    QTest::newRow("nothing") << QStringList() << 2 << QStringLiteral("не указан параметр --db");
    QTest::newRow("no output") << QStringList{"--db", m_database, "--shift", shift, "--doc", "procedure"}
                               << 2 << QStringLiteral("не указан параметр --out или --print");
    QTest::newRow("file and printer")
        << QStringList{"--db", m_database, "--shift", shift, "--doc", "procedure", "--out", pdf, "--print"}
        << 2 << QStringLiteral("укажите либо --out, либо --print");
    QTest::newRow("printer without printing")
        << QStringList{"--db", m_database, "--shift", shift, "--doc", "procedure", "--out", pdf, "--printer", "Kassa"}
        << 2 << QStringLiteral("параметр --printer действует только вместе с --print");
    // The printer lookup fails, and the message lists every document of register 2's set in print
    // order. This is the same order the named-printer row of printsEachDocumentAsTheWindowDoes
    // expects.
    QTest::newRow("printer not found")
        << QStringList{"--db", m_database, "--shift", shift, "--kassa", "2", "--doc", "register-set",
                       "--print", "--printer", "Нет-такого"}
        << 1 << QStringLiteral("Принтер «Нет-такого» не найден.\nНе напечатаны:\n")
                    + jobNames({"КМ-6 ККМ 2", "КО-4 ККМ 2", "КО-1 ККМ 2", "КО-2 ККМ 2"}).join(u'\n');
    // Only where the machine has none.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        // Without this guard, on a machine that has a default printer the expected refusal could
        // not occur, so the row is added only when none is set.
        QTest::newRow("no default printer")
            << QStringList{"--db", m_database, "--shift", shift, "--doc", "km7", "--print"} << 1
            << QStringLiteral("Принтер по умолчанию не задан.\nНе напечатаны:\n") + jobNames({"КМ-7"}).first();
    }
    // The fragment is only the option name, so any wording that names the unknown option passes.
    QTest::newRow("unknown option")
        << QStringList{"--db", m_database, "--shift", shift, "--doc", "procedure", "--out", pdf, "--copies", "2"}
        << 2 << QStringLiteral("copies");
    // Only the start of the list of known documents is checked.
    QTest::newRow("unknown document")
        << QStringList{"--db", m_database, "--shift", shift, "--doc", "km99", "--out", pdf} << 2
        << QStringLiteral("неизвестный документ «km99»; известные: procedure, instruction,");
    QTest::newRow("shift not a number")
        << QStringList{"--db", m_database, "--shift", "пятая", "--doc", "procedure", "--out", pdf}
        << 2 << QStringLiteral("номер смены «пятая»");
    // Register 6 is rejected while parsing (exit 2), whereas register 5 in "missing register"
    // parses and then fails the lookup (exit 1).
    QTest::newRow("register out of range")
        << QStringList{"--db", m_database, "--shift", shift, "--kassa", "6", "--doc", "procedure", "--out", pdf}
        << 2 << QStringLiteral("номер ККМ «6»");
    QTest::newRow("missing database")
        << QStringList{"--db", out("none.mdb"), "--shift", shift, "--doc", "procedure", "--out", pdf}
        << 1 << QStringLiteral("Файл базы данных «%1» не найден").arg(out("none.mdb"));
    // Fails because initTestCase never ran the schema upgrade on this copy.
    QTest::newRow("database not upgraded")
        << QStringList{"--db", m_oldDatabase, "--shift", shift, "--doc", "procedure", "--out", pdf}
        << 1 << QStringLiteral("ещё не обновлена");
    QTest::newRow("not a database")
        << QStringList{"--db", m_notADatabase, "--shift", shift, "--doc", "procedure", "--out", pdf}
        << 1 << QStringLiteral("Файл «%1» не является базой данных.").arg(m_notADatabase);
    // 9999 is far above the single shift id inserted.
    QTest::newRow("missing shift")
        << QStringList{"--db", m_database, "--shift", "9999", "--doc", "procedure", "--out", pdf}
        << 1 << QStringLiteral("смена 9999 не найдена");
    QTest::newRow("missing register")
        << QStringList{"--db", m_database, "--shift", shift, "--kassa", "5", "--doc", "procedure", "--out", pdf}
        << 1 << QStringLiteral("ККМ 5 не найдена");
    // No refunds are stored in this database, so the cash refund act has nothing to print for
    // register 1.
    QTest::newRow("refund act without refunds")
        << QStringList{"--db", m_database, "--shift", shift, "--kassa", "1", "--doc", "km3-cash", "--out", pdf}
        << 1 << QStringLiteral("документу «km3-cash» нечего печатать для этой ККМ");
    // Period documents take --from and --to; the rows below add those options to these shared
    // arguments.
    const QStringList book{"--db", m_database, "--doc", "cash-book", "--out", pdf};
    QTest::newRow("period without its end")
        << book + QStringList{"--from", "2016-03-01"} << 2 << QStringLiteral("не указан параметр --to");
    // Month 13 makes the date invalid even though it has the right shape.
    QTest::newRow("period day not a date")
        << book + QStringList{"--from", "2016-13-01", "--to", "2016-03-31"} << 2
        << QStringLiteral("дата --from «2016-13-01» не в виде ГГГГ-ММ-ДД");
    QTest::newRow("period reversed")
        << book + QStringList{"--from", "2016-03-31", "--to", "2016-03-01"} << 2
        << QStringLiteral("начало периода 2016-03-31 позже его конца 2016-03-01");
    QTest::newRow("period given as a shift")
        << book + QStringList{"--shift", shift, "--from", "2016-03-01", "--to", "2016-03-31"} << 2
        << QStringLiteral("документ за период задается --from и --to, а не --shift");
    QTest::newRow("journal without its register")
        << QStringList{"--db", m_database, "--doc", "km4-journal", "--out", pdf, "--from",
                       "2016-03-01", "--to", "2016-03-31"}
        << 2 << QStringLiteral("журналу КМ-4 нужен номер ККМ: --kassa N");
    QTest::newRow("journal of a missing register")
        << QStringList{"--db", m_database, "--doc", "km4-journal", "--kassa", "5", "--out", pdf,
                       "--from", "2016-03-01", "--to", "2016-03-31"}
        << 1 << QStringLiteral("ККМ 5 не найдена");
    // The shift of the file is not accepted.
    QTest::newRow("period without an accepted shift")
        << book + QStringList{"--from", "2016-03-01", "--to", "2016-03-31"} << 1
        << QStringLiteral("Нет принятых смен с 01.03.2016 по 31.03.2016.");
    // The directory "no" does not exist, so writing fails with exit 1 even though the arguments
    // and data are valid.
    QTest::newRow("unwritable output")
        << QStringList{"--db", m_database, "--shift", shift, "--doc", "procedure", "--out", out("no/such/dir.pdf")}
        << 1 << QStringLiteral("не удалось записать");
}

void TestExportProgram::refusesWhatItCannotExport()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = runExport(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // The program's whole output is printed when the fragment is missing.
    QVERIFY2(run.output.contains(message), qPrintable(run.output));
    // No row may leave refused.pdf behind, including rows that fail only after reading the
    // database.
    QVERIFY(!QFile::exists(out(QStringLiteral("refused.pdf"))));
}

void TestExportProgram::exportsTheSheetAndNothingElse_data()
{
    // registerArguments are appended after the common arguments; they are empty for documents that
    // need no register.
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("registerArguments");
    QTest::addColumn<QString>("title");
    QTest::newRow("procedure") << QStringLiteral("procedure") << QStringList{"--kassa", "2"}
                               << QStringLiteral("ПОРЯДОК ФОРМИРОВАНИЯ СМЕННОГО ОТЧЕТА");
    QTest::newRow("instruction") << QStringLiteral("instruction") << QStringList()
                                 << QStringLiteral("ПОРЯДОК РАБОТЫ (ОСНОВНАЯ ИНСТРУКЦИЯ)");
    // Title pages read the requisites that nothing has opened in the export program.
    QTest::newRow("cash book title page") << QStringLiteral("ko4-title1") << QStringList()
                                          << QStringLiteral("КАССОВАЯ КНИГА");
    QTest::newRow("journal title page") << QStringLiteral("km4-title") << QStringList()
                                        << QStringLiteral("КАССИРА-ОПЕРАЦИОНИСТА");
    QTest::newRow("transfer act") << QStringLiteral("transfer") << QStringList{"--kassa", "1"}
                                  << QStringLiteral("АКТ ПЕРЕНОСА ДЕНЕЖНЫХ СРЕДСТВ МЕЖДУ ККМ");
    // The whole shift opens with its shift-wide KM-7.
    QTest::newRow("shift") << QStringLiteral("shift") << QStringList()
                           << QStringLiteral("О ПОКАЗАНИЯХ СЧЕТЧИКОВ КОНТРОЛЬНО-КАССОВЫХ МАШИН");
    // Without a window nothing is open beforehand: the blank still prints the requisites.
    QTest::newRow("KM-6 blank") << QStringLiteral("km6-blank") << QStringList()
                                << QStringLiteral("КАССИРА-ОПЕРАЦИОНИСТА");
    QTest::newRow("KO-2") << QStringLiteral("ko2") << QStringList{"--kassa", "1"}
                          << QStringLiteral("РАСХОДНЫЙ КАССОВЫЙ ОРДЕР");
}

void TestExportProgram::exportsTheSheetAndNothingElse()
{
    QFETCH(QString, document);
    QFETCH(QStringList, registerArguments);
    QFETCH(QString, title);
    // The digest taken here is compared after the run to show the export never writes to the
    // database file.
    const QByteArray before = fileDigest(m_database);
    // The listing after the run must equal this one plus the single PDF, so no other file may be
    // left in the directory.
    const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::Files);
    const QString pdf = out(document + QStringLiteral(".pdf"));

    const Run run = runExport(QStringList{"--db", m_database, "--shift", QString::number(m_shift),
                                          "--doc", document, "--out", pdf}
                              + registerArguments);
    // The child's output is shown if the export fails.
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(fileDigest(m_database), before);
    QStringList filesAfter = filesBefore + QStringList{document + QStringLiteral(".pdf")};
    // Sorted so it can be compared with the directory's own listing.
    filesAfter.sort();
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), filesAfter);

    QProcess pdftotext;
    // pdftotext writes the extracted text to stdout when given "-", so the tool must be on PATH.
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished());
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY2(text.contains(title), qPrintable(text));
    // Every sheet must show the organization name from the requisites, including title pages and
    // the blank.
    QVERIFY(text.contains(QStringLiteral("ООО \"Велморан-Нефтепродукт\"")));
    // Removing the PDF keeps the next row's listing equal to this row's starting listing.
    QVERIFY(QFile::remove(pdf));
}

// A newer program's file is exported as it is, with the program's note on standard error.
void TestExportProgram::exportsANewerFileWithANote()
{
    // Uses the copy stamped as version 5 in initTestCase.
    const QString pdf = out(QStringLiteral("newer.pdf"));
    const Run run = runExport({"--db", m_newerDatabase, "--shift", QString::number(m_shift),
                               "--doc", "procedure", "--out", pdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY(QFile::exists(pdf));
    const QString note = QStringLiteral("\ntrelvandor-export: База данных «%1» записана более новой "
                                        "версией программы: версия базы 5, а эта программа знает "
                                        "версию 3.").arg(m_newerDatabase);
    // Prefixing the output with a newline also lets the note match when it is the very first line.
    QVERIFY2((u'\n' + run.output).contains(note), qPrintable(run.output)); // a line of its own
    // The program's prefix appears exactly once, so the note is the only message it writes.
    QCOMPARE(run.output.count(QStringLiteral("trelvandor-export:")), 1);
    QVERIFY(QFile::remove(pdf));
}

void TestExportProgram::printsEachDocumentAsTheWindowDoes_data()
{
    QTest::addColumn<QStringList>("arguments");
    // jobs lists the expected document names in print order; an empty printer means the default
    // printer.
    QTest::addColumn<QStringList>("jobs");
    QTest::addColumn<QString>("printer");
    // The whole shift prints the shift-wide KM-7 and KO-4 first, then a four-document set for
    // register 1 and one for register 2. Register 3 has no Z-report, so it has no set.
    QTest::newRow("the shift to the default printer")
        << QStringList{"--doc", "shift"}
        << jobNames({"КМ-7", "КО-4", "КМ-6 ККМ 1", "КО-4 ККМ 1", "КО-1 ККМ 1", "КО-2 ККМ 1",
                     "КМ-6 ККМ 2", "КО-4 ККМ 2", "КО-1 ККМ 2", "КО-2 ККМ 2"})
        << QString();
    QTest::newRow("a register's set to a named printer")
        << QStringList{"--doc", "register-set", "--kassa", "2", "--printer", "Kassa-2"}
        << jobNames({"КМ-6 ККМ 2", "КО-4 ККМ 2", "КО-1 ККМ 2", "КО-2 ККМ 2"}) << "Kassa-2";
    QTest::newRow("one form") << QStringList{"--doc", "ko1", "--kassa", "1"}
                              << jobNames({"КО-1 ККМ 1"}) << QString();
    // A sheet that belongs to no shift keeps its bare name, with no shift suffix.
    QTest::newRow("a sheet of its own") << QStringList{"--doc", "instruction"}
                                        << QStringList{"ИНСТРУКЦИЯ"} << QString();
}

// Each document is a job of its own, named as the window names it, on the printer asked for;
// the jobs' pages are those of the same documents exported to a file, in the same order.
void TestExportProgram::printsEachDocumentAsTheWindowDoes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, jobs);
    QFETCH(QString, printer);
    const QStringList source{"--db", m_database, "--shift", QString::number(m_shift)};
    const QByteArray before = fileDigest(m_database);
    PrintRecorder printed;
    QString message;
    // The program's logic runs in-process: the return value is the exit code, and message receives
    // what would be reported. It stays empty on success.
    QCOMPARE(exportFromArguments(source + arguments + QStringList{"--print"}, message), 0);
    QCOMPARE(message, QString());
    QCOMPARE(printed.documentNames(), jobs);
    // Page counts are summed over all jobs so they can be compared with the single PDF of the same
    // documents.
    int pages = 0;
    QString printedText;
    for (const RecordedJob &job : printed.jobs()) {
        QCOMPARE(job.printerName, printer);
        QVERIFY(job.pageCount > 0);
        pages += job.pageCount;
        printedText += pdfText(job.pdf);
    }
    // Printing must not change the database file either.
    QCOMPARE(fileDigest(m_database), before);

    // The file export reuses the same arguments. It drops --printer and its value, since --printer
    // without --print is refused (see the "printer without printing" row).
    QStringList toFile = source + arguments;
    const qsizetype printerOption = toFile.indexOf(QStringLiteral("--printer"));
    if (printerOption >= 0)
        toFile.remove(printerOption, 2);
    const QString pdf = out(QStringLiteral("printed.pdf"));
    QCOMPARE(exportFromArguments(toFile + QStringList{"--out", pdf}, message), 0);
    QCOMPARE(pdfPageCount(pdf), pages);
    // The jobs' texts are concatenated in job order, so the documents must have been printed in
    // the same order as they appear in the file.
    QCOMPARE(printedText, pdfFileText(pdf));
    QVERIFY(QFile::remove(pdf));
}

// A refused document ends the printing with the reason and the documents not printed; those
// before it went to the printer.
void TestExportProgram::stopsAtADocumentThePrinterRefuses()
{
    PrintRecorder printed;
    // The recorder refuses the job with this name and reports the reason set below.
    printed.refused = jobNames({"КО-4 ККМ 1"});
    printed.refusal = QStringLiteral("Принтер «Kassa» не принял задание.");
    QString message;
    QCOMPARE(exportFromArguments({"--db", m_database, "--shift", QString::number(m_shift), "--kassa",
                                  "1", "--doc", "register-set", "--print"},
                                 message),
             1);
    // The refused job is recorded as attempted, and nothing after it was sent.
    QCOMPARE(printed.documentNames(), jobNames({"КМ-6 ККМ 1", "КО-4 ККМ 1"}));
    // The message lists the refused document and every one after it, but not KM-6, which printed.
    QCOMPARE(message, QStringLiteral("Принтер «Kassa» не принял задание.\nНе напечатаны:\n")
                          + jobNames({"КО-4 ККМ 1", "КО-1 ККМ 1", "КО-2 ККМ 1"}).join(u'\n'));
}

// A journal of a period printed without a window is one job, named as its preview names it,
// holding the pages its file would hold.
void TestExportProgram::printsADocumentOfAPeriodAsOneJob()
{
    // A copy is used so m_database keeps its unaccepted shift, which the "period without an
    // accepted shift" row relies on.
    const QString accepted = out(QStringLiteral("accepted.mdb"));
    QVERIFY(QFile::copy(m_database, accepted));
    {
        // The connection lives only in this block, so it is closed before the program opens the
        // copy.
        Connection connection(QStringLiteral("accept"));
        connection.open(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(accepted));
        Query query(&connection);
        // Marks the single shift as accepted, so the period from 1 to 31 March contains it.
        query.setSql(QStringLiteral("UPDATE DOVRA SET smLocked = 1"));
        query.execSql();
    }
    const QStringList journal{"--db", accepted, "--doc", "km4-journal", "--kassa", "1",
                              "--from", "2016-03-01", "--to", "2016-03-31"};
    PrintRecorder printed;
    QString message;
    QCOMPARE(exportFromArguments(journal + QStringList{"--print", "--printer", "Kassa"}, message), 0);
    QCOMPARE(message, QString());
    // One job only, named by periodDocumentName for 2016-03-01 to 2016-03-31 and register 1.
    QCOMPARE(printed.documentNames(),
             QStringList{periodDocumentName({QDate(2016, 3, 1), QDate(2016, 3, 31), 1}, true)});
    QCOMPARE(printed.jobs().first().printerName, QStringLiteral("Kassa"));

    const QString pdf = out(QStringLiteral("journal.pdf"));
    QCOMPARE(exportFromArguments(journal + QStringList{"--out", pdf}, message), 0);
    // The single job must hold as many pages as the file export of the same journal.
    QCOMPARE(printed.jobs().first().pageCount, pdfPageCount(pdf));
    QCOMPARE(pdfText(printed.jobs().first().pdf), pdfFileText(pdf));
}

QTEST_MAIN(TestExportProgram)
#include "tst_exportprogram.moc"
