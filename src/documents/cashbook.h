#pragma once

#include "documents/documentcommands.h"

class Query;

// The cash book, unified form KO-4: the day's sheet of one register and of the whole shift, its
// blank, the book's title page and its closing page.

// The layouts, their captions still empty.
ReportLayout qrKO4();
ReportLayout qrKO4Com();
ReportLayout qrKO4BL();
ReportLayout qrKO4TL1();
ReportLayout qrKO4TL2();

// The register's sheet: the closing balances recomputed first, figures of the current Z-report.
ReportLayout printKO4(DocumentContext &context);
// The shift's sheet: the same figures summed over the shift's Z-reports.
ReportLayout printKM4Com(DocumentContext &context);
// The blank sheet, the title page and the closing page: requisites as last read, nothing
// reopened.
ReportLayout mKO4Click(DocumentContext &context);
ReportLayout mKO4TL1Click(DocumentContext &context);
ReportLayout mKO4TL2Click(DocumentContext &context);

// The cash book of a period binds a day's sheet per accepted shift: the shift's or one
// register's (idZ: its Z-report of the shift, 0 for the shift's sheet), with the sheet's number
// in its year.
struct BookSheet
{
    qint32 idDovra = 0;
    qint32 idZ = 0;
    int number = 0;
};

// The sheet as stored at acceptance (nothing recomputed), its cashier the shift's first
// operator, "Лист N" at its top right. The requisites are read beforehand (openRequisites).
ReportLayout bookSheet(DocumentContext &context, const BookSheet &sheet);
// The figures the sheet just prepared prints: SumKassPred opens it, realsumkass closes it.
const Query &bookSheetFigures(DocumentContext &context, const BookSheet &sheet);
// The title page of the year's book and its closing page with the count of its sheets in
// figures and in words.
ReportLayout bookTitlePage(DocumentContext &context, int year);
ReportLayout bookClosingPage(DocumentContext &context, int sheetCount);

// ko4, ko4-shift, ko4-blank, ko4-title1, ko4-title2.
const QList<DocumentCommand> &cashBookDocuments();
