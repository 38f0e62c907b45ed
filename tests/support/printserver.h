#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The private print server that the test command starts for the tests that print
// (scripts/print-server): its socket in CUPS_SERVER, its folder in PRINT_SERVER_DIR, one cups-pdf
// queue as the default printer that writes every job as a PDF file.
namespace PrintServer {

inline const QString queue = QStringLiteral("PDF");

// The queue's driver, for a second queue that prints the same way.
QString queueDriver();
// Why the tests that print cannot run here; empty when the server is there.
QString unavailableReason();

// One job as the queue printed it: its number, its name in the queue, the document as the server
// took it and the file the queue wrote. The queue prints through PostScript, where text drawn
// condensed becomes glyphs without letters: the texts are read from the document, the sheets
// from the queue's file.
struct Job
{
    int id = 0;
    QString title;
    QString document;
    QString pdf;
};

// The number of the last job the server has had, 0 for none.
int lastJobId();
// The jobs after the given one, in the order they were sent, once each is printed. Waits a
// bounded time; on failure returns what it has and says in failure what it waited for.
QList<Job> printedAfter(int jobId, int count, QString *failure);
// Runs a command of the print system against the server (cupsdisable, lpadmin ...); empty
// when it succeeded, else its output.
QString administer(const QString &program, const QStringList &arguments);

// A page of a printed file: its sheet in points, and whether its content runs across the sheet
// (a landscape page printed on an upright sheet, as a printer turns it).
struct Page
{
    QSizeF size;
    bool turned = false;

    bool isA4() const;
    bool isLandscape() const { return (size.width() > size.height()) != turned; }
};

// What a reader of the printed file finds in it.
struct Printed
{
    QList<Page> pages;
    QString text; // every page's text as pdftotext reads it in drawing order
    int images = 0;
};
Printed readPdf(const QString &pdf);

// No print server for as long as it lives: the print system is asked at a socket where nothing
// listens, so no printer exists, whatever the machine has.
class Absent
{
public:
    Absent();
    ~Absent();
    Absent(const Absent &) = delete;
    Absent &operator=(const Absent &) = delete;

private:
    QTemporaryDir m_dir;
    bool m_had = false;
    QByteArray m_previous;
};

} // namespace PrintServer
