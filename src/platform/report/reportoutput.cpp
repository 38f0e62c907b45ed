#include "reportoutput.h"

#include "preparedreport.h"
#include "printqueue.h"
#include "reportpainter.h"

#include "platform/ui/messages.h"
#include "platform/ui/savefiledialog.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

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

// A printer that writes a PDF and counts the pages painted on it.
class PageCountingPrinter : public QPrinter
{
public:
    explicit PageCountingPrinter(const QString &fileName)
        : QPrinter(QPrinter::HighResolution)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(fileName);
    }

    bool newPage() override
    {
        ++m_newPages;
        return QPrinter::newPage();
    }

    int pagesAfterPainting() const { return m_newPages + 1; }

private:
    int m_newPages = 0;
};

RecordedJob paintedJob(const PrintJob &job, const PagePainter &paint)
{
    RecordedJob recorded{job};
    const QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("job.pdf"));
    PageCountingPrinter printer(fileName);
    printer.setDocName(job.documentName);
    if (!paint(printer))
        return recorded;
    recorded.pageCount = printer.pagesAfterPainting();
    QFile pdf(fileName);
    if (pdf.open(QIODevice::ReadOnly))
        recorded.pdf = pdf.readAll();
    return recorded;
}

bool failed(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

// The preview's own toolbar gets the button: the dialog has none for a PDF of its own. It goes
// first, where a narrow screen does not push it out of sight into the toolbar's overflow.
void addSavePdfButton(QPrintPreviewDialog &dialog, const QList<PreparedReport> &reports,
                      const QString &documentName)
{
    auto *toolbar = dialog.findChild<QToolBar *>();
    QAction *first = toolbar->actions().value(0);
    auto *save = new QAction(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton),
                             QStringLiteral("PDF"), toolbar);
    toolbar->insertAction(first, save);
    toolbar->insertSeparator(first);
    save->setObjectName(QStringLiteral("savePdfAction"));
    save->setToolTip(QStringLiteral("Сохранить документ в файл PDF"));
    if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(save)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QObject::connect(save, &QAction::triggered, &dialog, [&dialog, &reports, documentName] {
        savePdfAs(&dialog, documentName, [&reports](const QString &fileName) {
            QString reason;
            exportPdf(reports, fileName, &reason);
            return reason;
        });
    });
}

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

QPageLayout::Orientation mostPagesOrientation(const QList<PreparedReport> &reports)
{
    qsizetype portrait = 0;
    qsizetype landscape = 0;
    for (const PreparedReport &report : reports)
        (report.page.orientation == QPageLayout::Portrait ? portrait : landscape) += report.pages.size();
    return portrait >= landscape ? QPageLayout::Portrait : QPageLayout::Landscape;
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

QString PrintRecorder::print(const PrintJob &job, const PagePainter &paint)
{
    m_jobs.append(paintedJob(job, paint));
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
    preview(QList<PreparedReport>{prepareReport(layout)}, parent, documentName);
}

void preview(const QList<PreparedReport> &reports, QWidget *parent, const QString &documentName)
{
    if (reports.isEmpty())
        return;
    // The preview keeps one orientation for all pages: that of most of them.
    const QPageLayout::Orientation paper = mostPagesOrientation(reports);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(paper);
    printer.setDocName(documentName);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&reports, paper](QPrinter *target) {
                         paintReportsOnPaper(reports, target, paper);
                     });
    addSavePdfButton(dialog, reports, documentName);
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

bool exportPdf(const QList<PreparedReport> &reports, const QString &fileName, QString *reason)
{
    // Written beside the target and put in its place only when whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return failed(reason, QStringLiteral("файл нельзя создать (%1)").arg(file.errorString()));
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("trelvandor"));
    if (!paintReports(reports, &writer)) {
        file.cancelWriting();
        return failed(reason, QStringLiteral("страницы не записаны"));
    }
    if (!file.commit())
        return failed(reason, QStringLiteral("файл не записан (%1)").arg(file.errorString()));
    return true;
}

void savePdfAs(QWidget *parent, const QString &documentName,
               const std::function<QString(const QString &fileName)> &write)
{
    const QString fileName = askPdfFileName(parent, documentName);
    if (fileName.isEmpty())
        return;
    if (const QString reason = write(fileName); !reason.isEmpty())
        showError(QStringLiteral("Файл «%1» не сохранён: %2.").arg(fileName, reason));
}
