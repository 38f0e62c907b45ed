/*
 * Test helpers for saved PDFs. answerPdfDialog waits for the save dialog named pdfFileDialogName
 * to show and answers it. The other three functions hand a PDF to the command-line tools pdftotext
 * and pdfinfo through run, and read what those tools print.
 */
#include "savedpdf.h"

#include "platform/ui/savefiledialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Gives an empty string when the program does not finish within QProcess's default wait or exits
// with a nonzero code, so a caller cannot tell a failed run from empty output.
QString run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    // The input is written before the write channel closes, so a program reading "-" sees the end
    // of its input right after the PDF.
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

void answerPdfDialog(const QString &fileName, QString *suggested)
{
    // Each attempt looks once through the top-level widgets and, finding no visible dialog of that
    // name, schedules itself again 10 ms later. It keeps doing so, with no limit, until one shows.
    QTimer::singleShot(10, [fileName, suggested] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || dialog->objectName() != pdfFileDialogName || !dialog->isVisible())
                continue;
            if (suggested)
                *suggested = dialog->selectedFiles().value(0);
            if (fileName.isEmpty()) {
                dialog->reject();
            } else {
                // Typed into the name field, as a user does: selecting a file does not change the
                // field while it has the focus.
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(fileName);
                // As the Save button does once the user confirmed replacing a file of that name.
                dialog->QDialog::accept();
            }
            return;
        }
        answerPdfDialog(fileName, suggested);
    });
}

QString pdfText(const QByteArray &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-"), QStringLiteral("-")}, pdf);
}

QString pdfFileText(const QString &fileName)
{
    return run(QStringLiteral("pdftotext"), {fileName, QStringLiteral("-")});
}

int pdfPageCount(const QString &fileName)
{
    // pdfinfo prints a line such as "Pages:   3". The multiline anchors match that line alone,
    // giving 3. Output without such a line, including the empty text of a failed run, gives -1.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(run(QStringLiteral("pdfinfo"), {fileName}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}
