// Measures the cashier's waits on a new station file and on a twenty-year one and prints, per
// figure, "name: empty=… history=… ratio=…" (median times; peak memory for `memory`), then the
// query plans of the statements that run per field and per shift, then the station's cash book
// of the history's last whole year and of its last ten whole years (time to PDF, peak memory).
//   trelvandor-bench [--years N] [--runs N] [--books-only]
#include "benchstation.h"

#include "app/mainwindow.h"
#include "db/datamodule.h"
#include "documents/documentcommands.h"
#include "documents/periodbook.h"
#include "zreport/zotchet.h"

#include "platform/data/dataset.h"
#include "platform/data/errors.h"
#include "platform/report/preparedreport.h"
#include "platform/report/reportoutput.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>

namespace {

// Names of the two options that make main act as a child process; the parent puts "--" in front of
// them when it starts its own executable again.
const QString startupChildOption = QStringLiteral("startup-child");
const QString bookChildOption = QStringLiteral("book-child");

// Takes the list by value, so sorting leaves the caller's list alone. With an even count it
// returns the upper middle element: {4,1,3,2} sorts to {1,2,3,4} and index 2 gives 3. An empty
// list gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Milliseconds of each of `runs` calls of work, after one call that warms the caches.
QList<double> timeRuns(int runs, const std::function<void()> &work)
{
    work();
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        // Nanoseconds divided by 1e6 keep the fraction: 1 234 567 ns is recorded as 1.234567 ms.
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

// Returns the peak resident set size in kB from /proc/self/status, or 0 when that file cannot be
// opened or has no VmHWM line.
long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:    123456 kB" loses its six-character label, then its leading spaces,
    // and its first space-separated field, 123456, is returned.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// The ratio is history over empty, or 0 when empty is 0: empty=2.00 and history=5.00 print
// ratio=2.50.
void printFigure(const char *name, double empty, double history, const char *unit)
{
    std::printf("%s: empty=%.2f%s history=%.2f%s ratio=%.2f\n", name, empty, unit, history, unit,
                empty > 0 ? history / empty : 0.0);
    // Flushed at once, so the figures appear line by line even when stdout is a pipe.
    std::fflush(stdout);
}

// The child started per start-up run: the program's windows on the folder, activated, then the
// time and peak memory reported and the process gone.
int startupChild(const QString &folder)
{
    { BenchStation station(folder); }
    // The station above is built and destroyed in its own scope, so the peak printed here covers
    // the whole start-up. This line is what the parent's clock waits for.
    std::printf("ready %ld\n", peakResidentKb());
    std::fflush(stdout);
    return 0;
}

// The child started per cash book run: the station's book of the period written to a PDF, as
// the export program writes it, then the time, the sheet count and the peak memory reported.
int bookChild(const QString &folder, const QStringList &period)
{
    // Expects the folder of a station made by BenchStation::create; the period arrives as the two
    // ISO dates that main split at the comma.
    BenchStation station(folder);
    DocumentContext context = station.main().documentContext();
    const PeriodRequest request{QDate::fromString(period.value(0), Qt::ISODate),
                                QDate::fromString(period.value(1), Qt::ISODate), 0};
    QElapsedTimer timer;
    timer.start();
    // The wall timer and the processor clock both start before preparation, so both cover
    // preparing the book and writing the PDF.
    const std::clock_t cpuStart = std::clock();
    const CashBook book = prepareCashBook(context, request);
    exportPdf(book.reports, QDir(folder).filePath(QStringLiteral("book.pdf")));
    const double cpuMs = double(std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC;
    // Five space-separated fields, "book wall cpu sheets peakKb", which measureBook checks by
    // count and reads by position.
    std::printf("book %.1f %.1f %d %ld\n", timer.nsecsElapsed() / 1e6, cpuMs, book.sheets,
                peakResidentKb());
    std::fflush(stdout);
    return 0;
}

// Medians of the figures printed by the book children; peakKb is in kB, and sheets is taken from
// the last run.
struct BookFigures
{
    double milliseconds = 0;
    double cpuMilliseconds = 0; // the process's own, whatever else the machine runs
    double peakKb = 0;
    int sheets = 0;
};

// Medians over runs of a child each: a book's time and memory are those of a process of its own.
BookFigures measureBook(const QString &folder, const QDate &from, const QDate &to, int runs)
{
    QList<double> times;
    QList<double> cpuTimes;
    QList<double> peaks;
    int sheets = 0;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Runs this executable again with the book-child flag, the folder, "from,to" as ISO dates,
        // and the offscreen platform, so no display is needed.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--") + bookChildOption, folder,
                     from.toString(Qt::ISODate) + u',' + to.toString(Qt::ISODate),
                     QStringLiteral("-platform"), QStringLiteral("offscreen")});
        // Waits at most 600000 ms, ten minutes. A child that has not printed its five-field line
        // by then makes the check below throw AppError.
        child.waitForFinished(600000);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 5 || fields.first() != "book")
            throw AppError(QStringLiteral("the cash book run did not finish"));
        times.append(fields.at(1).toDouble());
        cpuTimes.append(fields.at(2).toDouble());
        sheets = fields.at(3).toInt();
        peaks.append(fields.at(4).toDouble());
    }
    return {median(times), median(cpuTimes), median(peaks), sheets};
}

void printBooks(const QString &history, int runs)
{
    // Run during year Y, the year book covers Y-1 from January 1 to December 31, and the decade
    // covers Y-10 through Y-1.
    const int lastWholeYear = QDate::currentDate().year() - 1;
    const BookFigures year = measureBook(history, QDate(lastWholeYear, 1, 1),
                                         QDate(lastWholeYear, 12, 31), runs);
    const BookFigures decade = measureBook(history, QDate(lastWholeYear - 9, 1, 1),
                                           QDate(lastWholeYear, 12, 31), qMax(1, runs / 3));
    std::printf("\ncash book of the station, to PDF (target: a year under 2000 ms and 250 MiB, ten "
                "years within 10x the year's time):\n");
    std::printf("cash-book-year: sheets=%d time=%.0fms cpu=%.0fms peak=%.0fMiB\n", year.sheets,
                year.milliseconds, year.cpuMilliseconds, year.peakKb / 1024);
    std::printf("cash-book-ten-years: sheets=%d time=%.0fms cpu=%.0fms peak=%.0fMiB ratio=%.2f\n",
                decade.sheets, decade.milliseconds, decade.cpuMilliseconds, decade.peakKb / 1024,
                year.milliseconds > 0 ? decade.milliseconds / year.milliseconds : 0.0);
    std::fflush(stdout);
}

struct StartupFigures
{
    double milliseconds = 0;
    double peakKb = 0;
};

StartupFigures measureStartup(const QString &folder, int runs)
{
    QList<double> times;
    QList<double> peaks;
    // The condition i <= runs starts runs+1 children; the first one is discarded below.
    for (int i = 0; i <= runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        // The clock starts before the child is launched and stops when its "ready" line arrives,
        // so process launch is counted but the child's exit is not.
        timer.start();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--") + startupChildOption, folder, QStringLiteral("-platform"),
                     QStringLiteral("offscreen")});
        QByteArray line;
        // Reads until a full line has arrived, or until 30 s pass with no output.
        while (!line.contains('\n') && child.waitForReadyRead(30000))
            line += child.readAllStandardOutput();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        child.waitForFinished();
        if (!line.startsWith("ready "))
            throw AppError(QStringLiteral("the start-up run did not finish"));
        if (i == 0)
            continue; // the first start fills the file cache
        times.append(elapsed);
        peaks.append(line.mid(6).trimmed().toDouble());
    }
    return {median(times), median(peaks)};
}

// Leaving a changed amount of the first panel: store, both checks, the shift's balance. The
// deposit is changed so that the counter check passes and the cash check runs as well.
double measureStoreField(const QString &folder, int runs)
{
    BenchStation station(folder);
    TZOtchet *panel = station.main().kassPanels[1];
    QLineEdit *field = panel->edit(QStringLiteral("VNOS"));
    const QString original = field->text();
    // The text is "1.50" with the system's decimal separator, for example "1,50" under a comma
    // locale.
    const QString changed = QString::number(1.5, 'f', 2).replace(u'.', QLocale::system().decimalPoint());
    // Calls alternate between the changed and the original text, so every call stores a value that
    // differs from the stored one.
    bool flip = false;
    return median(timeRuns(runs, [&] {
        flip = !flip;
        field->setText(flip ? changed : original);
        panel->storeZCell(field);
    }));
}

// The same single-row update through SQLite itself, with the program's settings: the floor.
double measureBareUpdate(const QString &folder, int runs)
{
    sqlite3 *db = nullptr;
    // Opens the same database file the program uses, by its default file name inside the copied
    // folder.
    sqlite3_open_v2(QFile::encodeName(QDir(folder).filePath(TfDM::defaultFileName)).constData(), &db,
                    SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_stmt *update = nullptr;
    // Prepared once outside the timed calls, so the figure contains no SQL parsing; it updates the
    // row with the largest idZ.
    sqlite3_prepare_v2(db, "UPDATE ZOTCHET SET VNOS = ? WHERE idZ = (SELECT MAX(idZ) FROM ZOTCHET)",
                       -1, &update, nullptr);
    bool flip = false;
    const double result = median(timeRuns(runs, [&] {
        flip = !flip;
        // The bound value alternates, so each step writes a real change.
        sqlite3_bind_int64(update, 1, flip ? 15000 : 0);
        sqlite3_step(update);
        // Reset makes the same prepared statement ready for the next timed call.
        sqlite3_reset(update);
    }));
    sqlite3_finalize(update);
    sqlite3_close(db);
    return result;
}

// Accepting the open shift and starting the next one: the reload and rebuild of the view.
double measureRebuild(const QString &folder, int runs)
{
    BenchStation station(folder);
    TfMain &main = station.main();
    return median(timeRuns(runs, [&] {
        // Each timed run accepts the open shift and then starts the next one, so the history gains
        // one shift per call.
        main.btnDataAcceptClick();
        main.rgNovDOVRAClick(main.rgNovDOVRA);
    }));
}

// The layout of a document of the open shift's first register, prepared and laid out once.
QList<PreparedReport> prepareShiftDocuments(TfMain &main, const QStringList &names)
{
    DocumentContext context = main.documentContext();
    return prepareDocuments(names, context);
}

struct DocumentFigures
{
    // km6: preparing and exporting km6 each run; km6Raw: painting one km6 prepared beforehand;
    // shiftDocs: every register's print sequence exported together.
    double km6 = 0;
    double km6Raw = 0;
    double shiftDocs = 0;
};

// Painting the resolved items straight onto the PDF: what any painting must do at least.
void paintRaw(const PreparedReport &report, const QString &file)
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    // Logical dots per inch over 25.4 gives device units per millimetre, so item rectangles are
    // read as millimetres: at 1200 dpi, 1 mm is about 47.24 units.
    const double scale = writer.logicalDpiX() / 25.4;
    for (int i = 0; i < report.pages.size(); ++i) {
        // QPdfWriter starts with one page open, so a new page is added only before the second and
        // later pages.
        if (i > 0)
            writer.newPage();
        for (const PreparedItem &item : report.pages.at(i).items) {
            const QRectF rect(item.rect.topLeft() * scale, item.rect.size() * scale);
            painter.setFont(item.style.font.toQFont());
            painter.drawText(rect, int(item.style.alignment), item.text);
            // Any side flag set draws the full rectangle.
            if (item.style.frame.sides)
                painter.drawRect(rect);
        }
    }
}

DocumentFigures measureDocuments(const QString &folder, const QString &scratch, int runs)
{
    DocumentFigures figures;
    BenchStation station(folder);
    const QString pdf = QDir(scratch).filePath(QStringLiteral("bench.pdf"));
    // The km6 figures are measured only when that document exists; otherwise they stay 0 and main
    // does not print them.
    if (findDocument(QStringLiteral("km6"))) {
        figures.km6 = median(timeRuns(runs, [&] {
            exportPdf(prepareShiftDocuments(station.main(), {QStringLiteral("km6")}), pdf);
        }));
        // Prepared once outside timing, so km6Raw measures painting alone.
        const PreparedReport km6 = prepareShiftDocuments(station.main(), {QStringLiteral("km6")}).first();
        figures.km6Raw = median(timeRuns(runs, [&] { paintRaw(km6, pdf); }));
    }
    TfMain &main = station.main();
    figures.shiftDocs = median(timeRuns(runs, [&] {
        QList<PreparedReport> reports;
        // Makes each register in turn the active one, for 1..kassPanelCount, and collects its
        // print sequence before one export.
        for (int kassa = 1; kassa <= main.kassPanelCount; ++kassa) {
            main.activeKass = kassa;
            reports += prepareShiftDocuments(main, printAllSequence(kassa == 1, true));
        }
        // Restored after every run, so the next run and later code find register 1 active.
        main.activeKass = 1;
        exportPdf(reports, pdf);
    }));
    return figures;
}

// Which of the statements seen scan a large table in full.
void printQueryPlans(const QString &folder, const QSet<QString> &statements)
{
    sqlite3 *db = nullptr;
    // Opened read-only; nothing is written while the plans are printed.
    sqlite3_open_v2(QFile::encodeName(QDir(folder).filePath(TfDM::defaultFileName)).constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    const QStringList watched{QStringLiteral("ZOTCHET"), QStringLiteral("InkassKvit"),
                              QStringLiteral("VOZVRAT"), QStringLiteral("zkorr")};
    int fullScans = 0;
    QStringList sorted(statements.cbegin(), statements.cend());
    sorted.sort();
    std::printf("\nquery plans of the statements run per field and per shift:\n");
    for (const QString &sql : std::as_const(sorted)) {
        sqlite3_stmt *explain = nullptr;
        const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
        // A statement that does not prepare under EXPLAIN QUERY PLAN is skipped without output.
        if (sqlite3_prepare_v2(db, text.constData(), -1, &explain, nullptr) != SQLITE_OK)
            continue;
        std::printf("- %s\n", qPrintable(sql.simplified().left(160)));
        while (sqlite3_step(explain) == SQLITE_ROW) {
            // Column 3 of an EXPLAIN QUERY PLAN row is its detail text, for example "SCAN
            // ZOTCHET".
            const QString step = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(explain, 3)));
            bool scans = false;
            for (const QString &table : watched) {
                // A step counts as a full scan when it starts with "SCAN " and a watched table, in
                // any case, and has no "INDEX": "SCAN ZOTCHET" counts, "SCAN ZOTCHET USING INDEX
                // i" does not.
                scans = scans
                        || (step.startsWith(QStringLiteral("SCAN ") + table, Qt::CaseInsensitive)
                            && !step.contains(QStringLiteral("INDEX")));
            }
            // The bool adds 0 or 1.
            fullScans += scans;
            std::printf("    %s%s\n", qPrintable(step), scans ? "   <-- full scan" : "");
        }
        sqlite3_finalize(explain);
    }
    sqlite3_close(db);
    std::printf("full scans of ZOTCHET, InkassKvit, VOZVRAT or zkorr: %s\n",
                fullScans ? qPrintable(QString::number(fullScans)) : "none");
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv); // set up as the program sets itself up
    QCommandLineParser parser;
    // The start-up child flag takes the folder as its value; the book child flag takes no value,
    // and its folder and period come as positional arguments.
    const QCommandLineOption child(startupChildOption, {}, QStringLiteral("folder"));
    // With no options given: a history of 20 years and 15 runs per figure.
    const QCommandLineOption years(QStringLiteral("years"), {}, QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption runs(QStringLiteral("runs"), {}, QStringLiteral("n"), QStringLiteral("15"));
    const QCommandLineOption bookChildRun(bookChildOption);
    const QCommandLineOption booksOnly(QStringLiteral("books-only"));
    parser.addOptions({child, years, runs, bookChildRun, booksOnly});
    parser.process(app);
    // Both child modes return before the try block, so a child never creates stations of its own.
    if (parser.isSet(child))
        return startupChild(parser.value(child));
    if (parser.isSet(bookChildRun)) {
        const QStringList arguments = parser.positionalArguments();
        return bookChild(arguments.value(0), arguments.value(1).split(u','));
    }

    try {
        // The temporary folder is removed together with every station in it when scratch goes out
        // of scope.
        QTemporaryDir scratch;
        const QString empty = scratch.filePath(QStringLiteral("empty"));
        const QString history = scratch.filePath(QStringLiteral("history"));
        // The history is created first, because the books-only mode needs nothing else.
        BenchStation::create(history, parser.value(years).toInt());
        const int n = parser.value(runs).toInt();
        if (parser.isSet(booksOnly)) {
            // A fifth of the runs, at least one: the default 15 gives 3.
            printBooks(history, qMax(1, n / 5));
            return 0;
        }
        BenchStation::create(empty, 0);
        // Each measurement that changes a station works on its own fresh copy, so one figure's
        // writes never reach the next.
        auto fresh = [&scratch](const QString &station, const QString &name) {
            const QString folder = scratch.filePath(name);
            BenchStation::copy(station, folder);
            return folder;
        };

        const StartupFigures startEmpty = measureStartup(empty, n);
        const StartupFigures startHistory = measureStartup(history, n);
        printFigure("startup", startEmpty.milliseconds, startHistory.milliseconds, "ms");

        QSet<QString> statements;
        // While set, the observer collects every statement text reported to it; the set keeps each
        // text once.
        setStatementObserver([&statements](const QString &sql) { statements.insert(sql); });
        // Four times the runs of the other figures: 60 with the default 15.
        printFigure("store-field", measureStoreField(fresh(empty, "e1"), n * 4),
                    measureStoreField(fresh(history, "h1"), n * 4), "ms");
        printFigure("bare-update", measureBareUpdate(fresh(empty, "e2"), n * 4),
                    measureBareUpdate(fresh(history, "h2"), n * 4), "ms");
        printFigure("rebuild", measureRebuild(fresh(empty, "e3"), n), measureRebuild(fresh(history, "h3"), n),
                    "ms");
        // Cleared before the document runs, so only the statements of the field, update and
        // rebuild runs get their plans printed.
        setStatementObserver({});

        const DocumentFigures docsEmpty = measureDocuments(empty, scratch.path(), n);
        const DocumentFigures docsHistory = measureDocuments(history, scratch.path(), n);
        if (findDocument(QStringLiteral("km6"))) {
            printFigure("km6", docsEmpty.km6, docsHistory.km6, "ms");
            printFigure("km6-raw", docsEmpty.km6Raw, docsHistory.km6Raw, "ms");
        }
        printFigure("shift-docs", docsEmpty.shiftDocs, docsHistory.shiftDocs, "ms");
        // Start-up peaks converted from kB to MiB.
        printFigure("memory", startEmpty.peakKb / 1024, startHistory.peakKb / 1024, "MiB");

        // Plans are taken on the history file, where a full scan of a large table costs the most.
        printQueryPlans(history, statements);
        printBooks(history, qMax(1, n / 5));
        return 0;
    } catch (const AppError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}
