#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;
class ReportLayout;
struct PreparedReport;

// One print job: what the print queue shows for it ("КМ-6 ККМ 2, смена 1453, 13.12.2026") and
// the printer, the default one when no name is given.
struct PrintJob
{
    QString documentName;
    QString printerName = {};
};

// A job as a PrintRecorder took it: the pages its painting made, and those pages as a PDF to
// read back.
struct RecordedJob : PrintJob
{
    int pageCount = 0;
    QByteArray pdf;
};

// Paints the job's pages on the printer; false when painting could not start.
using PagePainter = std::function<bool(QPrinter &)>;

// Direct printing goes through here, so that tests can record the jobs instead of sending them.
class PrintSink
{
public:
    virtual ~PrintSink();
    // Empty when the job went to the printer; else why not, naming the printer, for the operator.
    virtual QString print(const PrintJob &job, const PagePainter &paint) = 0;
};

// Installs a sink and returns the one it replaces; nullptr puts back the system's printers.
PrintSink *installPrintSink(PrintSink *sink);

// Records the jobs instead of sending them, for as long as it lives: each is painted into a PDF
// as a printer would print it. The jobs named in refused fail with the given reason, as a printer
// that refuses them would.
class PrintRecorder : public PrintSink
{
public:
    PrintRecorder();
    ~PrintRecorder() override;
    PrintRecorder(const PrintRecorder &) = delete;
    PrintRecorder &operator=(const PrintRecorder &) = delete;

    QString print(const PrintJob &job, const PagePainter &paint) override;

    QList<RecordedJob> jobs() const { return m_jobs; }
    QStringList documentNames() const;
    QStringList refused;
    QString refusal = QStringLiteral("Принтер не принял задание.");

private:
    PrintSink *m_previous = nullptr;
    QList<RecordedJob> m_jobs;
};

// The ways out of a layout, all through the same painting. Each lays the layout out when
// called: captions and sources are read at that moment.

// A modal print preview on A4 in the layout's orientation; returns when it is closed. A print
// from it carries the document's name; its toolbar's "PDF" saves the document as a PDF file
// (see savePdfAs). It opens as large as the screen allows at the page's
// width, or as the user last left a preview during the run.
void preview(const ReportLayout &layout, QWidget *parent = nullptr,
             const QString &documentName = {});
// Reports laid out already, one after another in one preview.
void preview(const QList<PreparedReport> &reports, QWidget *parent = nullptr,
             const QString &documentName = {});
// One copy on the job's printer: empty when it was sent, else why not (nothing printed).
QString printDirect(const ReportLayout &layout, const PrintJob &job);
// Any pages as one job, through the same sink and the same checks.
QString printPages(const PrintJob &job, const PagePainter &paint);
// False when the file cannot be written; reason, when given, then says why. The file is written
// whole or not at all: a failed write leaves a file of that name as it was.
bool exportPdf(const ReportLayout &layout, const QString &fileName);
// Reports laid out already, one after another in one file.
bool exportPdf(const QList<PreparedReport> &reports, const QString &fileName,
               QString *reason = nullptr);
// Asks the user where to save a PDF, offering the document's name as the file's, and has write
// write it there. write returns why it could not, empty when it wrote the file; a box then names
// the file and the reason.
void savePdfAs(QWidget *parent, const QString &documentName,
               const std::function<QString(const QString &fileName)> &write);
