#include "reportoutput.h"

#include "preparedreport.h"
#include "printqueue.h"
#include "reportpainter.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

PrintSink *currentSink = nullptr;

QPrinterInfo findPrinter(const QString &name)
{
    return name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
}

QString stoppedText(const QString &printer)
{
    const QString why = printerStateMessage(printer);
    return why.isEmpty() ? QStringLiteral("Принтер «%1» остановлен.").arg(printer)
                         : QStringLiteral("Принтер «%1» остановлен: %2").arg(printer, why);
}

// A stopped printer would keep the job and print it whenever someone starts it again, perhaps
// after the cashier has printed the document elsewhere: it is not sent.
QString sendToSystemPrinter(const PrintJob &job, const PagePainter &paint)
{
    const QPrinterInfo info = findPrinter(job.printerName);
    if (info.isNull()) {
        return job.printerName.isEmpty()
                   ? QStringLiteral("Принтер по умолчанию не задан.")
                   : QStringLiteral("Принтер «%1» не найден.").arg(job.printerName);
    }
    if (info.state() == QPrinter::Error)
        return stoppedText(info.printerName());
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setDocName(job.documentName);
    if (!paint(printer) || printer.printerState() == QPrinter::Error)
        return QStringLiteral("Принтер «%1» не принял задание.").arg(info.printerName());
    // The job went to the server when the painting ended; Qt does not say whether it took it.
    const QString refusal = lastJobRefusal();
    if (!refusal.isEmpty())
        return QStringLiteral("Принтер «%1» не принял задание: %2")
            .arg(info.printerName(), refusal);
    return {};
}

// How the user last left a preview during the run; a first preview fills the screen and shows
// the page at its width, where the figures can be read.
struct PreviewView
{
    bool maximized = true;
    QSize size;
    QPrintPreviewWidget::ZoomMode zoomMode = QPrintPreviewWidget::FitToWidth;
    qreal zoomFactor = 1;
};

PreviewView lastPreviewView;

// The view is set through the dialog's own controls, as the user sets it, so that its toolbar
// shows the fitting or the zoom factor that is in force.
void applyZoom(QPrintPreviewDialog &dialog, const PreviewView &shown)
{
    if (shown.zoomMode == QPrintPreviewWidget::CustomZoom) {
        auto *zoomFactor = dialog.findChild<QComboBox *>();
        zoomFactor->setEditText(QString::number(shown.zoomFactor * 100, 'f', 1) + u'%');
        emit zoomFactor->lineEdit()->editingFinished();
        return;
    }
    const bool fitWidth = shown.zoomMode == QPrintPreviewWidget::FitToWidth;
    dialog.findChild<QAction *>(fitWidth ? QStringLiteral("fitWidthAction")
                                         : QStringLiteral("fitPageAction"))
        ->trigger();
}

void applyView(QPrintPreviewDialog &dialog, const PreviewView &shown)
{
    if (shown.maximized || !shown.size.isValid())
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    else
        dialog.resize(shown.size);
    applyZoom(dialog, shown);
}

PreviewView viewOf(const QPrintPreviewDialog &dialog, const QPrintPreviewWidget &view)
{
    return {dialog.isMaximized(), dialog.normalGeometry().size(), view.zoomMode(),
            view.zoomFactor()};
}

} // namespace

PrintSink::~PrintSink() = default;

PrintSink *installPrintSink(PrintSink *sink)
{
    PrintSink *previous = currentSink;
    currentSink = sink;
    return previous;
}

PrintRecorder::PrintRecorder()
    : m_previous(installPrintSink(this))
{}

PrintRecorder::~PrintRecorder()
{
    installPrintSink(m_previous);
}

QString PrintRecorder::print(const PrintJob &job, const PagePainter &)
{
    m_jobs.append(job);
    return refused.contains(job.documentName) ? refusal : QString();
}

QStringList PrintRecorder::documentNames() const
{
    QStringList names;
    for (const PrintJob &job : m_jobs)
        names.append(job.documentName);
    return names;
}

void preview(const ReportLayout &layout, QWidget *parent, const QString &documentName)
{
    const PreparedReport report = prepareReport(layout);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(report.page.orientation);
    printer.setDocName(documentName);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *target) { paintReport(report, target); });
    applyView(dialog, lastPreviewView);
    dialog.exec();
    lastPreviewView = viewOf(dialog, *dialog.findChild<QPrintPreviewWidget *>());
}

QString printPages(const PrintJob &job, const PagePainter &paint)
{
    return currentSink ? currentSink->print(job, paint) : sendToSystemPrinter(job, paint);
}

QString printDirect(const ReportLayout &layout, const PrintJob &job)
{
    return printPages(job, [&layout](QPrinter &printer) {
        return paintReport(prepareReport(layout), &printer);
    });
}

bool exportPdf(const ReportLayout &layout, const QString &fileName)
{
    return exportPdf(QList<PreparedReport>{prepareReport(layout)}, fileName);
}

bool exportPdf(const QList<PreparedReport> &reports, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setCreator(QStringLiteral("trelvandor"));
    return paintReports(reports, &writer);
}
