/*
 * Holds the registry of every printable document and drives its output. That covers a preview or
 * print of one document, the sequences for a register or a whole shift, and printing or PDF export
 * of prepared sets. documentCommands joins each form family's table once, and findDocument and
 * printable look names up in it. openRequisites, useOpenedRequisites and openZActive position the
 * datasets that the builders read. prepareDocumentSet rewrites context.kassa and context.idZ for
 * each register before its builders run, and lays out each document before the next one reopens
 * those datasets. printDocuments stops at the first failed job.
 */
#include "documentcommands.h"

#include "db/datamodule.h"
#include "documents/cashbook.h"
#include "documents/cashorders.h"
#include "documents/instructionsheets.h"
#include "documents/km3act.h"
#include "documents/km4journal.h"
#include "documents/km6form.h"
#include "documents/km7form.h"
#include "documents/stationacts.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpainter.h"
#include "platform/ui/messages.h"

#include <QPrinter>

namespace {

// The station's row as it stands now, edits of the requisites window included.
void refreshStationRow(TfDM &dm)
{
    // An open table is refreshed so edits made elsewhere show up. A closed one is simply opened.
    if (dm.tabFILIAL.isOpen())
        dm.tabFILIAL.refresh();
    else
        dm.tabFILIAL.open();
}

QString currentRequisite(TfDM &dm, const QString &column)
{
    refreshStationRow(dm);
    // Gives an empty string when the station table has no row.
    return dm.tabFILIAL.isEmpty() ? QString() : dm.tabFILIAL.field(column).asString();
}

// The organisation name is read when the sheet is prepared, not when the command is registered, so
// it reflects the current requisites.
std::function<ReportLayout(DocumentContext &)> instructionSheet(ReportLayout (*build)())
{
    return [build](DocumentContext &context) {
        ReportLayout layout = build();
        layout.setCaption(organisationCaption,
                          currentRequisite(context.dm, QStringLiteral("nazvRBE")));
        return layout;
    };
}

// A registered document with something to print for the context.
const DocumentCommand *printable(const QString &name, DocumentContext &context)
{
    const DocumentCommand *command = findDocument(name);
    // An unknown name gives null. A command without an applies check is always printable, and one
    // with a check only when it passes for the context.
    return command && (!command->applies || command->applies(context)) ? command : nullptr;
}

QString notPrintedText(const QString &reason, const QStringList &jobNames)
{
    return QStringLiteral("%1\nНе напечатаны:\n%2").arg(reason, jobNames.join(u'\n'));
}


} // namespace

// tabFILIAL is brought up to date first, and then adoqFILIAL is closed and reopened so its rows
// are read again.
void openRequisites(TfDM &dm)
{
    refreshStationRow(dm);
    dm.adoqFILIAL.close();
    dm.adoqFILIAL.open();
}

void openIfClosed(Dataset &dataset)
{
    if (!dataset.isOpen())
        dataset.open();
}

// Opens only what is closed, so the blanks print the requisites as they were last read.
void useOpenedRequisites(TfDM &dm)
{
    openIfClosed(dm.tabFILIAL);
    openIfClosed(dm.adoqFILIAL);
}

void openZActive(DocumentContext &context)
{
    Query &zActive = context.dm.adoqZActive;
    // The query is closed before the parameter changes, so open runs again for this register's
    // idz.
    zActive.close();
    zActive.setParam(QStringLiteral("idz"), context.idZ);
    zActive.open();
    // A register without a Z-report leaves the blanks empty: the numbers of the register opened
    // before it would be printed for a register they do not belong to.
    if (zActive.isEmpty()) {
        context.lastZ = {};
        return;
    }
    // lastZ keeps the serial number, the registration number and the day for the blank forms.
    context.lastZ = {zActive.field(QStringLiteral("nproizv")).asString(),
                     zActive.field(QStringLiteral("nreg")).asString(),
                     zActive.field(QStringLiteral("ZDay")).asString()};
}

const QList<DocumentCommand> &documentCommands()
{
    // A form joins the bar, the panels, the menus and the export program with its line here.
    static const QList<DocumentCommand> commands = QList<DocumentCommand>{
        {QStringLiteral("procedure"), QStringLiteral("ПОРЯДОК ОТЧЕТА"), instructionSheet(qrPoryadok)},
        {QStringLiteral("instruction"), QStringLiteral("ИНСТРУКЦИЯ"), instructionSheet(qrMainInstr)},
    } + km6Documents()
      + cashOrderDocuments()
      + cashBookDocuments()
      + journalDocuments()
      + km7Documents()
      + stationActDocuments()
      + km3Documents();
    return commands;
}

const DocumentCommand *findDocument(const QString &name)
{
    for (const DocumentCommand &command : documentCommands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

QStringList documentNames()
{
    QStringList names;
    for (const DocumentCommand &command : documentCommands())
        names.append(command.name);
    return names;
}

OutputMode outputForSender(const QObject *sender, const QObject *barButton)
{
    // A call from the bar button previews, and any other sender prints.
    return sender == barButton ? OutputMode::Preview : OutputMode::Print;
}

QString printJobName(const QString &form, const DocumentContext &context, bool shiftWide)
{
    // For form КО-1, register 2 and shift 5 on day D, this gives "КО-1 ККМ 2, смена 5, D".
    // Shift-wide forms leave out the "ККМ" part.
    const QString document = shiftWide ? form
                                       : QStringLiteral("%1 ККМ %2").arg(form).arg(context.kassa);
    QStringList parts{document};
    // A new shift has no number until the cashier types it.
    if (!context.shift.number.isEmpty())
        parts.append(QStringLiteral("смена %1").arg(context.shift.number));
    if (!context.shift.date.isEmpty())
        parts.append(context.shift.date);
    return parts.join(QStringLiteral(", "));
}

QString printJobName(const DocumentCommand &command, const DocumentContext &context)
{
    if (command.form.isEmpty())
        return command.caption;
    // Whether a form is shift-wide is decided by membership in shiftWideSequence, by command name.
    return printJobName(command.form, context, shiftWideSequence().contains(command.name));
}

void printWithReport(const ReportLayout &layout, const PrintJob &job)
{
    // An empty reason means the job printed. Otherwise the error names this one job.
    const QString reason = printDirect(layout, job);
    if (!reason.isEmpty())
        showError(notPrintedText(reason, {job.documentName}));
}

void outputDocument(const DocumentCommand &command, DocumentContext &context, OutputMode mode,
                    QWidget *parent)
{
    // The layout is built once and used for either mode.
    const ReportLayout layout = command.prepare(context);
    if (mode == OutputMode::Preview)
        preview(layout, parent, printJobName(command, context));
    else
        printWithReport(layout, {printJobName(command, context), context.printer});
}

QList<PreparedReport> prepareDocuments(const QStringList &names, DocumentContext &context)
{
    QList<PreparedReport> reports;
    for (const QString &name : names) {
        if (const DocumentCommand *command = printable(name, context))
            reports.append(prepareReport(command->prepare(context)));
    }
    return reports;
}

QStringList printAllSequence(bool firstRegister, bool shiftCompleteOrAccepted)
{
    // The shift-wide forms (km7, ko4-shift) lead only for the first register, and only once the
    // shift is complete or accepted.
    return (firstRegister && shiftCompleteOrAccepted ? shiftWideSequence() : QStringList())
           + registerSetSequence();
}

QStringList shiftWideSequence()
{
    return {QStringLiteral("km7"), QStringLiteral("ko4-shift")};
}

QStringList registerSetSequence()
{
    return {QStringLiteral("km6"), QStringLiteral("ko4"), QStringLiteral("ko1"),
            QStringLiteral("ko2")};
}

void printAll(DocumentContext &context, bool firstRegister, bool shiftCompleteOrAccepted)
{
    const QList<PreparedDocument> documents = prepareDocumentSet(
        {{context.kassa, context.idZ, printAllSequence(firstRegister, shiftCompleteOrAccepted)}},
        context);
    if (const QString problem = printDocuments(documents, context.printer); !problem.isEmpty())
        showError(problem);
}

QList<RegisterDocuments> printAllOfShift(const QList<std::pair<int, qint32>> &registers,
                                         bool shiftCompleteOrAccepted)
{
    QList<RegisterDocuments> set;
    for (const auto &[kassa, idZ] : registers)
        set.append({kassa, idZ, printAllSequence(set.isEmpty(), shiftCompleteOrAccepted)});
    return set;
}

QList<PreparedDocument> prepareDocumentSet(const QList<RegisterDocuments> &set,
                                           DocumentContext &context)
{
    QList<PreparedDocument> documents;
    for (const RegisterDocuments &part : set) {
        // The context is rewritten for every register, and after the call it holds the last
        // register's values.
        context.kassa = part.kassa;
        context.idZ = part.idZ;
        for (const QString &name : part.names) {
            // Each is laid out at once, before the next reopens the datasets it reads.
            if (const DocumentCommand *command = printable(name, context)) {
                const ReportLayout layout = command->prepare(context);
                documents.append({printJobName(*command, context), prepareReport(layout)});
            }
        }
    }
    return documents;
}

QString writePdf(const QList<PreparedDocument> &documents, const QString &fileName)
{
    QList<PreparedReport> reports;
    for (const PreparedDocument &document : documents)
        reports.append(document.report);
    QString reason;
    exportPdf(reports, fileName, &reason);
    return reason;
}

QString printDocuments(const QList<PreparedDocument> &documents, const QString &printer)
{
    // Jobs print in order. At the first failure, that job and every later one are listed as not
    // printed, and nothing further is attempted.
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const PreparedReport &report = documents.at(i).report;
        const QString reason = printPages({documents.at(i).jobName, printer},
                                          [&report](QPrinter &target) {
                                              return paintReport(report, &target);
                                          });
        if (reason.isEmpty())
            continue;
        QStringList notPrinted;
        for (qsizetype j = i; j < documents.size(); ++j)
            notPrinted.append(documents.at(j).jobName);
        return notPrintedText(reason, notPrinted);
    }
    return {};
}
