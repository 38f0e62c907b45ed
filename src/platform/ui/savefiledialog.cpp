/*
 * Shows Qt's non-native save dialog for a PDF, with the suggested name turned into a ".pdf" file
 * name inside the last folder used. The folder of each accepted file is kept in lastFolder for the
 * next call.
 */
#include "savefiledialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Empty until a file is first accepted; a cancelled dialog leaves it as it was.
QString lastFolder;

// Characters that no file name may hold are taken out of a document's name.
QString fileNameOf(const QString &documentName)
{
    QString name = documentName;
    name.replace(u'/', u'-');
    // Trimming comes after the replacement, so " Report 1/2 " becomes "Report 1-2.pdf".
    return name.trimmed() + QStringLiteral(".pdf");
}

} // namespace

QString askPdfFileName(QWidget *parent, const QString &suggestedName)
{
    const QDir folder(lastFolder.isEmpty() ? QDir::homePath() : lastFolder);
    QFileDialog dialog(parent, QStringLiteral("Сохранить в PDF"),
                       folder.filePath(fileNameOf(suggestedName)),
                       QStringLiteral("Документы PDF (*.pdf)"));
    dialog.setObjectName(pdfFileDialogName);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString fileName = dialog.selectedFiles().first();
    lastFolder = QFileInfo(fileName).absolutePath();
    return fileName;
}
