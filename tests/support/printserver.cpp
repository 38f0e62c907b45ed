/*
 * Test helpers around a CUPS print server started for the tests and located by PRINT_SERVER_DIR.
 * They read the server's job list through the CUPS API, wait until the jobs submitted after a
 * known job id end, and find each job's spooled document and the PDF its cups-pdf queue wrote. A
 * caller records lastJobId before printing and passes it to printedAfter with the number of jobs
 * it expects. readPdf then inspects a PDF with the pdftotext and pdfimages tools. Absent points
 * CUPS at a socket that does not exist for as long as it lives and restores the previous setting
 * afterwards.
 */
#include "printserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>

namespace PrintServer {

namespace {

// Room for a sanitizer build on a loaded machine; a job takes about a second.
constexpr int printWaitMs = 120'000;
// Bounds each external command; on timeout run kills the process and reports failure.
constexpr int commandWaitMs = 30'000;

QString serverDir()
{
    // Empty when the tests run without the fixture; unavailableReason turns that into a reason to
    // skip.
    return qEnvironmentVariable("PRINT_SERVER_DIR");
}

struct ServerJob
{
    int id;
    QString title;
    ipp_jstate_t state;
};

// Asks the default server for all jobs, copies those with ids above jobId before freeing the CUPS
// list, and sorts them by id so the last one is the newest.
QList<ServerJob> jobsAfter(int jobId)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    QList<ServerJob> after;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id > jobId)
            after.append({jobs[i].id, QString::fromUtf8(jobs[i].title), jobs[i].state});
    }
    cupsFreeJobs(count, jobs);
    std::sort(after.begin(), after.end(),
              [](const ServerJob &a, const ServerJob &b) { return a.id < b.id; });
    return after;
}

QString describe(const QList<ServerJob> &jobs)
{
    QStringList lines;
    for (const ServerJob &job : jobs)
        lines << QStringLiteral("%1 «%2» state %3").arg(job.id).arg(job.title).arg(int(job.state));
    // An empty list is described as "none", so a failure message always names what the server had.
    return lines.isEmpty() ? QStringLiteral("none") : lines.join(QStringLiteral("; "));
}

// The server keeps each job's document in its spool.
QString documentOf(int jobId)
{
    // The file name is "d", the id padded to five digits with zeros, then "-001": job 42 gives
    // spool/d00042-001; an empty string means the file is absent.
    const QString document = serverDir()
                             + QStringLiteral("/spool/d%1-001").arg(jobId, 5, 10, QChar(u'0'));
    return QFile::exists(document) ? document : QString();
}

// cups-pdf names its file after the job's title and number.
QString fileOf(int jobId)
{
    const QDir out(serverDir() + QStringLiteral("/out"));
    // Exactly one match is required; none or several both give an empty path.
    const QStringList files = out.entryList({QStringLiteral("*-job_%1.pdf").arg(jobId)},
                                            QDir::Files);
    return files.size() == 1 ? out.filePath(files.first()) : QString();
}

// Merged channels put stderr into the returned text; ok needs the process to finish within the
// wait, exit normally and return code 0.
QString run(const QString &program, const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(commandWaitMs);
    if (!finished)
        process.kill();
    *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QString output = QString::fromUtf8(process.readAll());
    return finished ? output : program + QStringLiteral(" did not finish: ") + output;
}

// Splits pdftotext's -bbox output at each page end tag and skips parts with no page tag, such as
// the tail. Words shorter than three characters are ignored. A word box taller than wide counts as
// set across the page, and a page is flagged when such words outnumber the others: 10 tall words
// and 4 wide ones give true.
QList<Page> pagesOf(const QString &bbox)
{
    static const QRegularExpression pageTag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordTag(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)")re"
                       R"re( yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Page> pages;
    const QStringList parts = bbox.split(QStringLiteral("</page>"));
    for (const QString &part : parts) {
        const QRegularExpressionMatch page = pageTag.match(part);
        if (!page.hasMatch())
            continue;
        int across = 0;
        int upright = 0;
        for (auto it = wordTag.globalMatch(part); it.hasNext();) {
            const QRegularExpressionMatch word = it.next();
            if (word.captured(5).size() < 3)
                continue;
            const double width = word.captured(3).toDouble() - word.captured(1).toDouble();
            const double height = word.captured(4).toDouble() - word.captured(2).toDouble();
            ++(height > width ? across : upright);
        }
        pages.append({QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble()),
                      across > upright});
    }
    return pages;
}

} // namespace

// Compares in points in either orientation, within one point: 842 × 595 is transposed to 595 × 842
// and counts as A4.
bool Page::isA4() const
{
    const QSizeF a4(595, 842);
    const QSizeF upright = size.width() > size.height() ? size.transposed() : size;
    return qAbs(upright.width() - a4.width()) <= 1 && qAbs(upright.height() - a4.height()) <= 1;
}

QString queueDriver()
{
    return serverDir() + QStringLiteral("/etc/ppd/") + queue + QStringLiteral(".ppd");
}

// An empty result means the server can be used; otherwise the reason is either the missing
// directory or the trimmed text of the fixture's "skipped" file.
QString unavailableReason()
{
    if (serverDir().isEmpty())
        return QStringLiteral("no print server: run through ctest, whose fixture starts one");
    QFile skipped(serverDir() + QStringLiteral("/skipped"));
    if (skipped.open(QIODevice::ReadOnly))
        return QString::fromUtf8(skipped.readAll()).trimmed();
    return {};
}

// jobsAfter sorts by id, so the last job has the highest id; 0 means the server has no jobs yet.
int lastJobId()
{
    const QList<ServerJob> jobs = jobsAfter(0);
    return jobs.isEmpty() ? 0 : jobs.last().id;
}

// Polls every 50 ms for up to 120 s. It stops early once any job is stopped, cancelled or aborted,
// or once at least count jobs exist and all of them have completed. Only completed jobs are
// returned, each with its spool document and PDF paths.
QList<Job> printedAfter(int jobId, int count, QString *failure)
{
    const QDeadlineTimer deadline(printWaitMs);
    QList<ServerJob> jobs;
    for (;;) {
        jobs = jobsAfter(jobId);
        const bool ended = std::any_of(jobs.cbegin(), jobs.cend(), [](const ServerJob &job) {
            return job.state >= IPP_JSTATE_STOPPED && job.state != IPP_JSTATE_COMPLETED;
        });
        const bool done = jobs.size() >= count
                          && std::all_of(jobs.cbegin(), jobs.cend(), [](const ServerJob &job) {
                                 return job.state == IPP_JSTATE_COMPLETED;
                             });
        if (ended || done || deadline.hasExpired())
            break;
        QThread::msleep(50);
    }
    QList<Job> printed;
    for (const ServerJob &job : std::as_const(jobs)) {
        if (job.state == IPP_JSTATE_COMPLETED)
            printed.append({job.id, job.title, documentOf(job.id), fileOf(job.id)});
    }
    const bool filesThere = std::all_of(printed.cbegin(), printed.cend(),
                                        [](const Job &job) {
                                            return !job.document.isEmpty() && !job.pdf.isEmpty();
                                        });
    // failure is set only on a mismatch: with count 2, three completed jobs still fail, as does a
    // completed job whose document or PDF is missing.
    if (printed.size() != count || jobs.size() != count || !filesThere) {
        *failure = QStringLiteral("waited for %1 printed jobs after job %2 with their files; "
                                  "the server has: %3")
                       .arg(count)
                       .arg(jobId)
                       .arg(describe(jobs));
    }
    return printed;
}

// Returns an empty string on success, otherwise the command line followed by its output.
QString administer(const QString &program, const QStringList &arguments)
{
    bool ok = false;
    const QString output = run(program, arguments, &ok);
    return ok ? QString() : program + u' ' + arguments.join(u' ') + QStringLiteral(": ") + output;
}

Printed readPdf(const QString &pdf)
{
    bool ok = false;
    Printed printed;
    const QString pdftotext = QStringLiteral("pdftotext");
    const QString out = QStringLiteral("-");
    printed.pages = pagesOf(run(pdftotext, {QStringLiteral("-bbox"), pdf, out}, &ok));
    // In the order drawn, with hyphens at line ends kept as printed.
    printed.text = run(pdftotext, {QStringLiteral("-raw"), pdf, out}, &ok);
    // Two heading lines, then one line for each image.
    const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, &ok)
                                   .split(u'\n', Qt::SkipEmptyParts);
    // Clamped at zero, so output with fewer than two lines, such as an empty one, counts no
    // images.
    printed.images = qMax(0, int(images.size()) - 2);
    return printed;
}

// Records whether CUPS_SERVER was set, and its value, so the destructor can put the environment
// back as it was.
Absent::Absent()
    : m_had(qEnvironmentVariableIsSet("CUPS_SERVER"))
    , m_previous(qgetenv("CUPS_SERVER"))
{
    // Points CUPS at a socket path inside m_dir, where no server listens.
    qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath(QStringLiteral("none.sock"))));
    // Resetting the server with null makes CUPS take its server from the environment again, so the
    // new value applies.
    cupsSetServer(nullptr);
}

Absent::~Absent()
{
    if (m_had)
        qputenv("CUPS_SERVER", m_previous);
    else
        qunsetenv("CUPS_SERVER");
    // Reset again after restoring, so later CUPS calls reach the server that was configured
    // before.
    cupsSetServer(nullptr);
}

} // namespace PrintServer
