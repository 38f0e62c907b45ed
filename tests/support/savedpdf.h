#pragma once

#include <QByteArray>
#include <QString>

// Answers the dialog that asks where to save a PDF, once it shows, with fileName as its Save
// button does, a file of that name replaced without asking (an empty fileName cancels the
// dialog); suggested, when given, gets the full path that the
// dialog offered.
void answerPdfDialog(const QString &fileName, QString *suggested = nullptr);

// The text of a PDF as pdftotext reads it, each page ended by a form feed.
QString pdfText(const QByteArray &pdf);
QString pdfFileText(const QString &fileName);
// The number of pages that pdfinfo finds in the file; -1 when it is no PDF.
int pdfPageCount(const QString &fileName);
