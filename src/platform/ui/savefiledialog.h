#pragma once

#include <QString>

class QWidget;

// The object name of the dialog while it is shown, for finding it among the top-level widgets.
inline const QString pdfFileDialogName = QStringLiteral("PdfFileDialog");

// Asks where to save a PDF file: Qt's own dialog, the same on every desk, offering the suggested
// name in the folder chosen last during the run (the home folder at first). Returns the chosen
// file's full path (".pdf" added to a name without an extension), empty when the user cancelled.
QString askPdfFileName(QWidget *parent, const QString &suggestedName);
