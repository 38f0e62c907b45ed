/*
 * Turns the export program's command line into documents written to one PDF file or sent to a
 * printer, with no window. exportFromArguments has parseRequest fill an ExportRequest and reject
 * incomplete or contradictory options. exportRequested then opens the database and refuses one
 * whose schema is older than the program's. From there period documents go to exportPeriod, and
 * shift documents go through a DocumentContext, prepareDocumentSet and output. Every lookup here
 * shares the data module's adoq dataset, so each helper closes it and sets its own SQL before
 * opening it.
 */
#include "documentexport.h"

#include "app/commandline.h"
#include "db/datamodule.h"
#include "db/schemaupgrade.h"
#include "db/stationfile.h"
#include "documents/documentcommands.h"
#include "documents/periodbook.h"
#include "documents/shifttexts.h"
#include "platform/data/connectionstring.h"
#include "platform/data/errors.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpainter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QPrinter>

#include <cstdio>

namespace {

// Exit code for a command line that cannot be used; the message then ends with the usage text.
// dataError covers every failure after parsing, including an AppError thrown while exporting.
constexpr int usageError = 2;
constexpr int dataError = 1;

// Sets of documents in one file: a register's part of print-all, and the whole shift.
const QString registerSetName = QStringLiteral("register-set");
const QString shiftName = QStringLiteral("shift");
// Documents of a period instead of a shift: --from and --to in place of --shift.
const QString cashBookName = QStringLiteral("cash-book");
const QString journalName = QStringLiteral("km4-journal");

// The one list of accepted --doc values: the registered documents plus the two sets and the two
// period documents. Usage, the help and the check in parseRequest all read it, so a name added
// here is accepted and shown everywhere.
QStringList knownNames()
{
    return documentNames() + QStringList{registerSetName, shiftName, cashBookName, journalName};
}

bool isPeriodDocument(const QString &name)
{
    return name == cashBookName || name == journalName;
}

// Filled by parseRequest. idDovra stays 0 for a period document, and from and to stay invalid
// dates for a shift document.
struct ExportRequest
{
    QString database;
    qint32 idDovra = 0;
    int kassa = 1;
    // Separates an explicit --kassa from the default 1. Only an explicit number is checked against
    // the station, and a cash book without one covers the whole station.
    bool kassaGiven = false;
    QString document;
    QString output;
    QDate from;
    QDate to;
    bool print = false;
    QString printer; // empty: the default printer
    QString answer; // the help or the version, when asked for: then nothing is exported
};

// Appended under every parse problem, so the words of the problem come first.
QString usage()
{
    return QStringLiteral("использование: trelvandor-export --db ФАЙЛ --shift ID [--kassa N] "
                          "--doc ДОКУМЕНТ (--out ФАЙЛ.pdf | --print [--printer ПРИНТЕР]); за период: "
                          "trelvandor-export --db ФАЙЛ --doc cash-book [--kassa N] | --doc km4-journal "
                          "--kassa N --from ГГГГ-ММ-ДД --to ГГГГ-ММ-ДД --out ФАЙЛ.pdf; документы: %1")
        .arg(knownNames().join(QStringLiteral(", ")));
}

// The period of a period's document: both days given, in order. Empty when it is complete.
QString parsePeriod(const QCommandLineParser &parser, const QCommandLineOption &from,
                    const QCommandLineOption &to, ExportRequest &request)
{
    // --shift with a period document is refused, not silently ignored.
    if (parser.isSet(QStringLiteral("shift")))
        return QStringLiteral("документ за период задается --from и --to, а не --shift");
    for (const QCommandLineOption *day : {&from, &to}) {
        // The option's first name ("from" or "to"), so that messages name the option as typed.
        const QString name = day->names().first();
        if (!parser.isSet(*day))
            return QStringLiteral("не указан параметр --%1").arg(name);
        // ISO dates only. "2026-02-30" or "30.01.2026" gives an invalid date and the error quotes
        // the value as typed.
        const QDate date = QDate::fromString(parser.value(*day), Qt::ISODate);
        if (!date.isValid())
            return QStringLiteral("дата --%1 «%2» не в виде ГГГГ-ММ-ДД").arg(name, parser.value(*day));
        (day == &from ? request.from : request.to) = date;
    }
    // Equal days pass, so a period of one day is allowed.
    if (request.from > request.to)
        return QStringLiteral("начало периода %1 позже его конца %2")
            .arg(parser.value(from), parser.value(to));
    return {};
}

// Where the documents go: a file, or a printer instead. Empty when that is clear; the reason
// otherwise.
QString parseOutput(const QCommandLineParser &parser, const QCommandLineOption &out,
                    const QCommandLineOption &print, const QCommandLineOption &printer,
                    ExportRequest &request)
{
    // Exactly one of --out and --print must be given. --printer is accepted only with --print and
    // must not be blank ("--printer=" is refused). Without --printer, request.printer stays empty
    // and the default printer is used.
    request.print = parser.isSet(print);
    if (request.print && parser.isSet(out))
        return QStringLiteral("укажите либо --out, либо --print");
    if (!request.print && !parser.isSet(out))
        return QStringLiteral("не указан параметр --out или --print");
    if (parser.isSet(printer) && !request.print)
        return QStringLiteral("параметр --printer действует только вместе с --print");
    if (parser.isSet(printer) && parser.value(printer).isEmpty())
        return QStringLiteral("не указано имя принтера в --printer");
    // Empty when printing, since --out was refused above in that case.
    request.output = parser.value(out);
    request.printer = parser.value(printer);
    return {};
}

// The documents that --doc takes, for the help: the same list that a request is checked against.
QString documentsHelp()
{
    return QStringLiteral("\nДокументы (--doc; register-set — КМ-6, КО-4, КО-1 и КО-2 ККМ в одном "
                          "файле, shift — все документы смены; cash-book — кассовая книга АЗС или "
                          "ККМ N, km4-journal — журнал КМ-4 ККМ N за период --from … --to):\n  %1\n")
        .arg(knownNames().join(QStringLiteral("\n  ")));
}

// Empty when the request is complete; the reason otherwise.
QString parseRequest(const QStringList &arguments, ExportRequest &request)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Записывает документы смены или за период в PDF или печатает их тем же кодом, "
                       "которым печатает программа."));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("файл базы данных АЗС"),
                                QStringLiteral("ФАЙЛ"));
    const QCommandLineOption shift(QStringLiteral("shift"), QStringLiteral("номер смены (idDOVRA)"),
                                   QStringLiteral("ID"));
    const QCommandLineOption kassa(QStringLiteral("kassa"),
                                   QStringLiteral("номер ККМ от 1 до 5, по умолчанию 1"),
                                   QStringLiteral("N"));
    const QCommandLineOption doc(QStringLiteral("doc"), QStringLiteral("документ, см. ниже"),
                                 QStringLiteral("ДОКУМЕНТ"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("файл PDF"),
                                 QStringLiteral("ФАЙЛ.pdf"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("первый день периода (cash-book, km4-journal)"),
                                  QStringLiteral("ГГГГ-ММ-ДД"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("последний день периода (cash-book, km4-journal)"),
                                QStringLiteral("ГГГГ-ММ-ДД"));
    const QCommandLineOption print(QStringLiteral("print"),
                                   QStringLiteral("напечатать вместо записи в файл"));
    const QCommandLineOption printer(QStringLiteral("printer"),
                                     QStringLiteral("принтер для --print, по умолчанию принтер "
                                                    "по умолчанию"),
                                     QStringLiteral("ПРИНТЕР"));
    parser.addOptions({db, shift, kassa, doc, out, from, to, print, printer});
    // When help or version is asked for, standard.answer supplies the text; the request then ends
    // there with no error and no checks of the other options.
    const StandardOptions standard(parser);
    // QCommandLineParser::parse treats the first element as the program's name and skips it. The
    // name is prepended because the arguments come without it.
    if (!parser.parse(QStringList{QStringLiteral("trelvandor-export")} + arguments))
        return parser.errorText();
    request.answer = standard.answer(documentsHelp());
    if (!request.answer.isEmpty())
        return {};
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("лишние аргументы: %1").arg(parser.positionalArguments().join(u' '));
    // --db and --doc are checked before the output options, so a request lacking both reports --db
    // first.
    for (const QCommandLineOption *required : {&db, &doc}) {
        if (!parser.isSet(*required))
            return QStringLiteral("не указан параметр --%1").arg(required->names().first());
    }
    if (const QString problem = parseOutput(parser, out, print, printer, request);
        !problem.isEmpty())
        return problem;

    request.document = parser.value(doc);
    // The name is checked before the shift or period, so a misspelt document is reported rather
    // than a missing --shift.
    if (!knownNames().contains(request.document)) {
        return QStringLiteral("неизвестный документ «%1»; известные: %2")
            .arg(request.document, knownNames().join(QStringLiteral(", ")));
    }
    // Shared by both toInt calls below; each call sets it afresh.
    bool ok = false;
    if (isPeriodDocument(request.document)) {
        if (const QString problem = parsePeriod(parser, from, to, request); !problem.isEmpty())
            return problem;
        // The journal belongs to one register and has no station-wide form, unlike the cash book.
        if (request.document == journalName && !parser.isSet(kassa))
            return QStringLiteral("журналу КМ-4 нужен номер ККМ: --kassa N");
    } else {
        if (!parser.isSet(shift))
            return QStringLiteral("не указан параметр --shift");
        // "abc" leaves ok false, and "0" or "-3" fail the sign test. Both give the same message.
        request.idDovra = parser.value(shift).toInt(&ok);
        if (!ok || request.idDovra <= 0)
            return QStringLiteral("номер смены «%1» не является целым числом больше нуля")
                .arg(parser.value(shift));
    }
    request.kassaGiven = parser.isSet(kassa);
    if (request.kassaGiven) {
        request.kassa = parser.value(kassa).toInt(&ok);
        // Register numbers 1 to 5 only; "6" or "x" is refused here, before the database is opened.
        if (!ok || request.kassa < 1 || request.kassa > 5)
            return QStringLiteral("номер ККМ «%1» должен быть числом от 1 до 5")
                .arg(parser.value(kassa));
    }
    request.database = parser.value(db);
    return {};
}

bool shiftExists(TfDM &dm, qint32 idDovra)
{
    // Closed first because the shared dataset may still be open from the previous lookup, and new
    // SQL goes onto a closed dataset.
    dm.adoq.close();
    dm.adoq.setSql(QStringLiteral("SELECT idDOVRA FROM DOVRA WHERE idDOVRA = :iddovra"));
    dm.adoq.setParam(QStringLiteral("iddovra"), idDovra);
    dm.adoq.open();
    return !dm.adoq.isEmpty();
}

// The registers with a Z-report in the shift, by number: (nKass, idZ).
QList<std::pair<int, qint32>> shiftRegisters(TfDM &dm, qint32 idDovra)
{
    dm.adoq.close();
    dm.adoq.setSql(QStringLiteral(
        "SELECT k.nKass, z.idZ FROM ZOTCHET z INNER JOIN KKM k ON k.idKKM = z.idKKM "
        "WHERE z.idDOVRA = :iddovra ORDER BY k.nKass, z.idZ"));
    dm.adoq.setParam(QStringLiteral("iddovra"), idDovra);
    dm.adoq.open();
    QList<std::pair<int, qint32>> registers;
    for (dm.adoq.first(); !dm.adoq.eof(); dm.adoq.next()) {
        registers.append({int(dm.adoq.field(QStringLiteral("nKass")).asInteger()),
                          qint32(dm.adoq.field(QStringLiteral("idZ")).asInteger())});
    }
    // Left closed, so that the next query set on adoq starts from a closed dataset.
    dm.adoq.close();
    return registers;
}

// The register's Z-report of the shift, 0 when it has none; -1 when no register has that number.
qint32 registerZReport(TfDM &dm, qint32 idDovra, int kassa)
{
    dm.adoq.close();
    dm.adoq.setSql(QStringLiteral(
        "SELECT IFNULL(z.idZ, 0) AS idZ FROM KKM k "
        "LEFT JOIN ZOTCHET z ON z.idKKM = k.idKKM AND z.idDOVRA = :iddovra "
        "WHERE k.nKass = :kassa ORDER BY z.idZ IS NULL, k.idKKM DESC"));
    dm.adoq.setParam(QStringLiteral("iddovra"), idDovra);
    dm.adoq.setParam(QStringLiteral("kassa"), kassa);
    dm.adoq.open();
    return dm.adoq.isEmpty() ? -1 : dm.adoq.field(QStringLiteral("idZ")).asInteger();
}

// The whole shift in print-all's order, the shift-wide documents once at the start (with the
// first register), then each register's set followed by its refund acts.
QList<RegisterDocuments> shiftSet(const DocumentContext &context)
{
    const QList<std::pair<int, qint32>> registers = shiftRegisters(context.dm, context.idDovra);
    QList<RegisterDocuments> set{{context.kassa, context.idZ, shiftWideSequence()}};
    if (!registers.isEmpty())
        std::tie(set.first().kassa, set.first().idZ) = registers.first();
    const QStringList registerDocuments = registerSetSequence()
                                          + QStringList{QStringLiteral("km3-cash"),
                                                        QStringLiteral("km3-card")};
    for (const auto &[kassa, idZ] : registers)
        set.append({kassa, idZ, registerDocuments});
    return set;
}

// A single document and register-set both use the context's register and Z-report. Only shift
// ranges over every register.
QList<RegisterDocuments> requestedSet(const ExportRequest &request, const DocumentContext &context)
{
    if (request.document == shiftName)
        return shiftSet(context);
    const QStringList names = request.document == registerSetName ? registerSetSequence()
                                                                   : QStringList{request.document};
    return {{context.kassa, context.idZ, names}};
}

// Empty when the documents went where the request sends them; else why not.
QString output(const ExportRequest &request, const QList<PreparedDocument> &documents)
{
    // printDocuments' reason is passed on as it is, since it already names the documents not
    // printed. A PDF failure is wrapped with the file's name.
    if (request.print)
        return printDocuments(documents, request.printer);
    if (const QString reason = writePdf(documents, request.output); !reason.isEmpty())
        return QStringLiteral("не удалось записать «%1»: %2").arg(request.output, reason);
    return {};
}

// The book or the journal of the period. The book is written also when its chain breaks: each
// break is a line on standard error.
int exportPeriod(const ExportRequest &request, TfDM &dm, QString &message)
{
    // Only an explicit --kassa is checked; without it the book covers the station and there is no
    // register to look up.
    if (request.kassaGiven && !stationRegisters(dm).contains(request.kassa)) {
        message = QStringLiteral("ККМ %1 не найдена в «%2»")
                      .arg(QString::number(request.kassa), request.database);
        return dataError;
    }
    const bool journal = request.document == journalName;
    // Register 0 stands for the whole station in the period request, while the context keeps at
    // least register 1. Shift and Z-report stay 0 because a period spans many shifts.
    const PeriodRequest period{request.from, request.to, request.kassaGiven ? request.kassa : 0};
    LastOpenedZ lastZ;
    DocumentContext context{dm, 0, qMax(period.kassa, 1), 0, lastZ};
    QList<PreparedReport> reports;
    if (journal) {
        reports = prepareJournalOfPeriod(context, period);
    } else {
        const CashBook book = prepareCashBook(context, period);
        // Breaks are reported but do not stop the book; it is still printed or written below.
        for (const ChainBreak &chainBreak : book.breaks) {
            std::fprintf(stderr, "trelvandor-export: разрыв: %s\n",
                         chainBreakText(chainBreak).toUtf8().constData());
        }
        reports = book.reports;
    }
    // No accepted shift in the period leaves no pages. That is an error with its own text, not an
    // empty file.
    if (reports.isEmpty()) {
        message = nothingInPeriodText(period, journal);
        return dataError;
    }
    if (request.print) {
        // The whole book is one job, as from its preview.
        message = printPages({periodDocumentName(period, journal), request.printer},
                             [&reports](QPrinter &target) { return paintReports(reports, &target); });
        return message.isEmpty() ? 0 : dataError;
    }
    QString reason;
    if (!exportPdf(reports, request.output, &reason)) {
        message = QStringLiteral("не удалось записать «%1»: %2").arg(request.output, reason);
        return dataError;
    }
    return 0;
}

int exportRequested(const ExportRequest &request, QString &message)
{
    // Opening checks the file as the program's start does: a missing, damaged, foreign or newer
    // file is refused with the same words.
    TfDM dm({request.database}, QDir::currentPath());
    // The database is opened before any check, so an unreadable file fails here and reaches
    // exportFromArguments as an AppError.
    dm.ADOConAZSKAS.open(ConnectionString::forFile(request.database));
    // A newer program's file is exported as it is; the line on standard error is the note that
    // the program's start shows in a box.
    if (const QString notice = newerVersionNotice(dm.ADOConAZSKAS); !notice.isEmpty())
        std::fprintf(stderr, "trelvandor-export: %s\n", notice.toUtf8().constData());
    // The export never changes the file, so it cannot bring an old one up to date either.
    if (SchemaUpgrade(dm.ADOConAZSKAS, dm.adoq).schemaVersion() < SchemaUpgrade::currentVersion) {
        message = QStringLiteral("база данных «%1» ещё не обновлена: откройте её один раз "
                                 "в программе сменного отчета").arg(request.database);
        return dataError;
    }
    // Period documents have no shift, so they branch off before the shift is looked up.
    if (isPeriodDocument(request.document))
        return exportPeriod(request, dm, message);
    if (!shiftExists(dm, request.idDovra)) {
        message = QStringLiteral("смена %1 не найдена в «%2»")
                      .arg(QString::number(request.idDovra), request.database);
        return dataError;
    }
    const qint32 idZ = registerZReport(dm, request.idDovra, request.kassa);
    // Without --kassa, a station lacking register 1 is not an error. The documents are prepared
    // with Z-report 0, as for a register with no report.
    if (idZ < 0 && request.kassaGiven) {
        message = QStringLiteral("ККМ %1 не найдена в «%2»")
                      .arg(QString::number(request.kassa), request.database);
        return dataError;
    }
    LastOpenedZ lastZ;
    DocumentContext context{dm, request.idDovra, request.kassa, qMax(idZ, 0), lastZ,
                            readShiftTexts(dm, request.idDovra)};
    const QList<PreparedDocument> documents = prepareDocumentSet(requestedSet(request, context),
                                                                 context);
    // Every requested document was left out because none applies, for example a refund act of a
    // register without refunds.
    if (documents.isEmpty()) {
        message = QStringLiteral("документу «%1» нечего печатать для этой ККМ").arg(request.document);
        return dataError;
    }
    message = output(request, documents);
    return message.isEmpty() ? 0 : dataError;
}

} // namespace

// Parse problems exit with 2 and the usage text; help and version exit with 0 and their text. An
// AppError thrown while exporting becomes its message and exit code 1, so the caller gets a code
// in every case.
int exportFromArguments(const QStringList &arguments, QString &message)
{
    ExportRequest request;
    if (const QString problem = parseRequest(arguments, request); !problem.isEmpty()) {
        message = problem + u'\n' + usage();
        return usageError;
    }
    if (!request.answer.isEmpty()) {
        message = request.answer;
        return 0;
    }
    try {
        return exportRequested(request, message);
    } catch (const AppError &error) {
        message = error.message();
        return dataError;
    }
}
