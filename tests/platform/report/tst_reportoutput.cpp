/*
 * Exercises report output end to end: layouts built in code are exported to PDF, painted onto a
 * QPdfWriter, shown in a print preview, or sent to direct printing with no printer, and each
 * result is checked from outside. PDFs are inspected with the pdfinfo, pdftotext and pdftoppm
 * command-line tools started through QProcess: page count and page size in points, text, word
 * positions converted back to millimetres, and the darkness of pixels on pages rasterised at 72
 * dpi. Preview tests give WhenShown a lambda that receives the dialog, reads its state and rejects
 * it so that preview returns. Every file goes into the one temporary directory the test object
 * owns.
 */
#include "platform/data/money.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpainter.h"
#include "support/printserver.h"
#include "support/savedpdf.h"
#include "support/whenshown.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QScreen>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// 72 points per inch over 25.4 mm per inch, about 2.835; at 72 dpi one point is one pixel, so the
// same factor turns millimetres into pixels of the rasterised pages.
constexpr qreal pointsPerMm = 72 / 25.4;

// Matches on the action's visible text "Zoom in"; returns nullptr when no button carries it.
QToolButton *zoomInButton(QPrintPreviewDialog *dialog)
{
    for (QToolButton *button : dialog->findChildren<QToolButton *>()) {
        if (button->defaultAction() && button->defaultAction()->text() == QLatin1String("Zoom in"))
            return button;
    }
    return nullptr;
}

// A landscape journal: a heading, a framed column header and one framed line per row, enough
// rows for two pages.
ReportLayout journalLayout()
{
    // Landscape A4, which pdfinfo reports as about 842 x 595 points.
    ReportLayout layout(QPageLayout::Landscape);
    const ReportFont small{.pointSize = 8};
    layout.band(BandKind::Title)
        = {15,
           {},
           {ReportItem::text({20, 0, 200, 10}, QStringLiteral("ЖУРНАЛ КАССИРА-ОПЕРАЦИОНИСТА"))
                .withFont({.pointSize = 12, .bold = true})}};
    layout.band(BandKind::ColumnHeader)
        = {10,
           {},
           {ReportItem::text({0, 0, 60, 10}, QStringLiteral("Фамилия кассира"))
                .withFrame(allSides)
                .withFont(small),
            ReportItem::text({60, 0, 40, 10}, QStringLiteral("Сумма, руб. коп."))
                .withFrame(allSides)
                .withFont(small)}};
    // One 8 mm line per row of the "rows" source; the sum is formatted with grouped thousands and
    // two decimals and aligned right.
    layout.band(BandKind::Detail)
        = {8,
           QStringLiteral("rows"),
           {ReportItem::field({0, 0, 60, 8}, QStringLiteral("rows"), QStringLiteral("OperFIO"))
                .withFrame(allSides),
            ReportItem::field({60, 0, 40, 8}, QStringLiteral("rows"), QStringLiteral("SumProd"),
                              QStringLiteral("### ### ##0.00"))
                .withFrame(allSides)
                .withAlignment(Qt::AlignRight | Qt::AlignVCenter)}};
    // A page-level caption 185 mm down, its text supplied by setCaption under the key "lblBottom";
    // it repeats on every page.
    layout.pageItems().append(
        ReportItem::caption({0, 185, 100, 5}, QStringLiteral("lblBottom")).withFont(small));
    layout.setCaption(QStringLiteral("lblBottom"), QStringLiteral("Унифицированная форма № КМ-4"));

    auto rows = std::make_shared<MemoryRowSource>(QStringList{"OperFIO", "SumProd"});
    // 25 rows with sums 1234.50 up to 1258.50; the tests expect these to fill two pages.
    for (int i = 0; i < 25; ++i)
        rows->appendRow(
            {QStringLiteral("Иванова М. П."), QVariant::fromValue(Money::fromDouble(1234.5 + i))});
    layout.setSource(QStringLiteral("rows"), rows);
    return layout;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished waits up to 30 seconds by default; a tool that fails to start, times out or
    // exits nonzero yields an empty string, so the checks fail and print that empty output.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The darkest grey within a millimetre of a point of a page rendered at 72 dpi.
int darkestNear(const QImage &image, QPointF mm)
{
    int darkest = 255;
    // For example (80, 30) mm becomes (226.8, 85.0) points and rounds to pixel (227, 85).
    const QPoint centre = (mm * pointsPerMm).toPoint();
    // A 7 x 7 block of ±3 pixels covers about ±1 mm; a block with no ink at all returns 255.
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy)
            darkest = qMin(darkest, qGray(image.pixel(centre + QPoint(dx, dy))));
    }
    return darkest;
}

} // namespace

class TestReportOutput : public QObject
{
    Q_OBJECT

private:
    // Shared by all test functions: previewSavesItsDocumentAsPdf writes journal.pdf over the file
    // the first test exported.
    QTemporaryDir m_dir;

private slots:
    void pdfCarriesTheTextsWithCyrillicIntact()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("journal.pdf"));
        // exportPdf reports success as a bool; unwritableFileFails relies on its false result.
        QVERIFY(exportPdf(journalLayout(), pdf));

        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(
                     QStringLiteral("Page size:\\s+84[12][.\\d]* x 595[.\\d]* pts"))),
                 qPrintable(info));

        const QString text = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Figures follow the system locale's decimal point, so the last row's 1258.5 is expected
        // as "1 258", that separator, then "50".
        const QString separator = QLocale::system().decimalPoint();
        QVERIFY2(text.contains(QStringLiteral("ЖУРНАЛ КАССИРА-ОПЕРАЦИОНИСТА")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Иванова М. П.")), 25);
        QVERIFY(text.contains(QStringLiteral("1 258") + separator + QStringLiteral("50")));
        // The column header and the page caption appear once on each of the two pages.
        QCOMPARE(text.count(QStringLiteral("Фамилия кассира")), 2);
        QCOMPARE(text.count(QStringLiteral("Унифицированная форма № КМ-4")), 2);
    }

    // Where a word lands, read back in PDF points, is where the layout put it in millimetres.
    void textLandsAtItsMillimetres()
    {
        ReportLayout layout;
        layout.band(BandKind::Title)
            = {40, {}, {ReportItem::text({20, 20, 60, 10}, QStringLiteral("Касса"))}};
        const QString pdf = m_dir.filePath(QStringLiteral("position.pdf"));
        QVERIFY(exportPdf(layout, pdf));
        const QString boxes
            = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpressionMatch word
            = QRegularExpression(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                "xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">Касса"))
                  .match(boxes);
        QVERIFY2(word.hasMatch(), qPrintable(boxes));
        // pdftotext -bbox gives coordinates in points, so dividing by pointsPerMm yields
        // millimetres. 31 is the item's 20 mm, plus the 10 mm the report is offset on the paper,
        // plus about 1 mm before the first glyph.
        const qreal left = word.captured(1).toDouble() / pointsPerMm;
        // The word's vertical middle should sit at 35 mm, the centre of the 30..40 mm span the 10
        // mm high item takes on the paper.
        const qreal middle
            = (word.captured(2).toDouble() + word.captured(3).toDouble()) / 2 / pointsPerMm;
        QVERIFY2(qAbs(left - 31) < 0.5, qPrintable(QString::number(left)));
        QVERIFY2(qAbs(middle - 35) < 1, qPrintable(QString::number(middle)));
    }

    // On paper of one orientation (the preview's), a landscape page is turned a quarter clockwise
    // and lands whole: what stood near its right edge stands near the paper's bottom.
    void pageOfTheOtherOrientationIsTurnedOntoThePaper()
    {
        ReportLayout landscape(QPageLayout::Landscape);
        landscape.band(BandKind::Title)
            = {40, {}, {ReportItem::text({240, 20, 30, 10}, QStringLiteral("Касса"))}};
        const QString pdf = m_dir.filePath(QStringLiteral("turned.pdf"));
        QPdfWriter writer(pdf);
        // The prepared landscape report is painted onto portrait paper, so each page has to be
        // turned to fit.
        QVERIFY(paintReportsOnPaper({prepareReport(landscape)}, &writer, QPageLayout::Portrait));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        // Portrait A4: about 595 x 842 points.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595[.\\d]* x 84[12]"))),
                 qPrintable(info));
        const QString boxes
            = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpressionMatch word
            = QRegularExpression(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">Касса"))
                  .match(boxes);
        QVERIFY2(word.hasMatch(), qPrintable(boxes));
        // The cell spans 250..280 mm across and 30..40 mm down the landscape paper: turned, 170..180
        // mm across and 250..280 mm down the portrait one.
        const qreal across = (word.captured(1).toDouble() + word.captured(3).toDouble()) / 2 / pointsPerMm;
        const qreal down = (word.captured(2).toDouble() + word.captured(4).toDouble()) / 2 / pointsPerMm;
        // The wide tolerances allow for the glyphs' box being smaller than the 10 x 30 mm cell.
        QVERIFY2(across > 169 && across < 181, qPrintable(QString::number(across)));
        QVERIFY2(down > 250 && down < 280, qPrintable(QString::number(down)));
    }

    void framesAreDrawnOnTheirSidesOnly()
    {
        ReportLayout layout;
        // A cell framed with 0.5-wide lines on its top and left sides only.
        layout.band(BandKind::Title) = {
            80, {}, {ReportItem::cell({20, 20, 100, 60}, FrameSide::Top | FrameSide::Left, 0.5)}};
        const QString pdf = m_dir.filePath(QStringLiteral("frame.pdf"));
        QVERIFY(exportPdf(layout, pdf));
        const QString prefix = m_dir.filePath(QStringLiteral("frame"));
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                           QStringLiteral("-singlefile"), pdf, prefix});
        const QImage page(prefix + QStringLiteral(".pgm"));
        QVERIFY(!page.isNull());
        // The cell spans 30..130 mm across and 30..90 mm down the paper.
        QVERIFY(darkestNear(page, {80, 30}) < 128);
        QVERIFY(darkestNear(page, {30, 60}) < 128);
        QCOMPARE(darkestNear(page, {80, 90}), 255);
        QCOMPARE(darkestNear(page, {130, 60}), 255);
    }

    // A 2:1 picture in a square cell fills its width and is centred in its height.
    void pictureFillsItsRectangleKeepingProportions()
    {
        // A solid black 2:1 picture, so any pixel it covers reads as dark grey.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::black);
        ReportLayout layout;
        layout.band(BandKind::Title) = {60, {}, {ReportItem::picture({20, 20, 40, 40}, picture)}};
        const QString pdf = m_dir.filePath(QStringLiteral("picture.pdf"));
        QVERIFY(exportPdf(layout, pdf));
        const QString prefix = m_dir.filePath(QStringLiteral("picture"));
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                           QStringLiteral("-singlefile"), pdf, prefix});
        const QImage page(prefix + QStringLiteral(".pgm"));
        QVERIFY(!page.isNull());
        // The cell spans 30..70 mm both ways; the picture 30..70 across and 40..60 down.
        for (QPointF inside : {QPointF(32, 42), QPointF(50, 50), QPointF(68, 58)})
            QVERIFY(darkestNear(page, inside) < 64);
        // The points at 33 and 67 mm lie inside the cell but in the white bands above and below
        // the centred picture; 26 and 74 lie beyond the cell's sides.
        for (QPointF outside : {QPointF(50, 33), QPointF(50, 67), QPointF(26, 50), QPointF(74, 50)})
            QCOMPARE(darkestNear(page, outside), 255);
    }

    void unwritableFileFails()
    {
        // The folders do not exist and exportPdf does not create them, so it reports failure.
        QVERIFY(
            !exportPdf(journalLayout(), m_dir.filePath(QStringLiteral("missing/folder/x.pdf"))));
    }

    void previewShowsThePagesInTheLayoutsOrientation()
    {
        int pageCount = 0;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // The lambda copies the preview widget's page count and orientation, then rejects the
        // dialog so that preview returns.
        WhenShown<QPrintPreviewDialog> look([&](QPrintPreviewDialog *dialog) {
            const auto *view = dialog->findChild<QPrintPreviewWidget *>();
            pageCount = view->pageCount();
            orientation = view->orientation();
            dialog->reject();
        });
        preview(journalLayout());
        QCOMPARE(pageCount, 2);
        QCOMPARE(orientation, QPageLayout::Landscape);
    }

    // The preview's toolbar saves the document shown as a PDF, offering its name as the file's.
    void previewSavesItsDocumentAsPdf()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("journal.pdf"));
        QString suggested;
        bool buttonShown = false;
        WhenShown<QPrintPreviewDialog> look([&](QPrintPreviewDialog *dialog) {
            // The save action is found by object name; the button's visibility is read before it
            // is triggered.
            auto *save = dialog->findChild<QAction *>(QStringLiteral("savePdfAction"));
            QWidget *button = save ? dialog->findChild<QToolBar *>()->widgetForAction(save) : nullptr;
            buttonShown = button && button->isVisible();
            if (save) {
                // The answer to the file dialog has to be arranged before the trigger that opens
                // it; the name the dialog suggested is stored in suggested.
                answerPdfDialog(pdf, &suggested);
                save->trigger();
            }
            dialog->reject();
        });
        // The title passed to preview becomes the suggested file name, with ".pdf" appended.
        preview(journalLayout(), nullptr, QStringLiteral("КМ-4 ККМ 2, смена 7, 05.03.2016"));
        QVERIFY(buttonShown);
        QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("КМ-4 ККМ 2, смена 7, 05.03.2016.pdf"));
        // The saved file carries both pages of the journal, not just the one on view.
        QCOMPARE(pdfPageCount(pdf), 2);
        QVERIFY(pdfFileText(pdf).contains(QStringLiteral("ЖУРНАЛ КАССИРА-ОПЕРАЦИОНИСТА")));
    }

    // A print that cannot happen sends nothing and says why, naming the printer.
    void directPrintWithoutThePrinterSaysWhy()
    {
        // While noPrinter lives, printDirect returns a message in place of printing: one naming
        // the requested printer, and another when the job names no printer.
        const PrintServer::Absent noPrinter;
        const PrintJob named{QStringLiteral("Журнал"), QStringLiteral("Kassa-3")};
        QCOMPARE(printDirect(journalLayout(), named), QStringLiteral("Принтер «Kassa-3» не найден."));
        QCOMPARE(printDirect(journalLayout(), {QStringLiteral("Журнал")}),
                 QStringLiteral("Принтер по умолчанию не задан."));
    }

    // The first preview fills the screen's free area and shows the page at its width; the next
    // one opens as the user left the last: its size and zoom.
    void previewOpensLargeAndKeepsTheUsersView()
    {
        // A snapshot of one showing of the dialog, taken before the lambda changes anything.
        struct View
        {
            bool maximized;
            QSize frameSize;
            QSize size;
            QPrintPreviewWidget::ZoomMode zoomMode;
            qreal zoomFactor;
        };
        QList<View> seen;
        QSize available;
        qreal chosenZoom = 0;
        WhenShown<QPrintPreviewDialog> look([&](QPrintPreviewDialog *dialog) {
            auto *view = dialog->findChild<QPrintPreviewWidget *>();
            available = dialog->screen()->availableGeometry().size();
            seen.append({dialog->isMaximized(), dialog->frameGeometry().size(), dialog->size(),
                         view->zoomMode(), view->zoomFactor()});
            // On the first showing only: zoom in once, record the factor, leave maximized and
            // resize to 640 x 480, so the second showing can be checked for restoring these.
            if (seen.size() == 1) {
                zoomInButton(dialog)->click();
                chosenZoom = view->zoomFactor();
                dialog->showNormal();
                dialog->resize(640, 480);
            }
            dialog->reject();
        });
        preview(journalLayout());
        preview(journalLayout());
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen.first().maximized);
        // Maximized, the frame including its decorations fills the screen's available area.
        QCOMPARE(seen.first().frameSize, available);
        QCOMPARE(seen.first().zoomMode, QPrintPreviewWidget::FitToWidth);
        QVERIFY(!seen.last().maximized);
        QCOMPARE(seen.last().size, QSize(640, 480));
        QCOMPARE(seen.last().zoomMode, QPrintPreviewWidget::CustomZoom);
        // The zoom-in click must have raised the factor above the fit-to-width factor, and the
        // second preview must reopen at that chosen factor.
        QVERIFY(chosenZoom > seen.first().zoomFactor);
        QVERIFY(qAbs(seen.last().zoomFactor - chosenZoom) < 0.001);
    }
};

// Dialogs need a full QApplication, which QTEST_MAIN creates when widgets are available.
QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
