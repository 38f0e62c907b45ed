#pragma once

#include "preparedreport.h"

class QPagedPaintDevice;

// Paints the pages onto a PDF writer or a printer, set to A4 in the report's orientation with
// the paper's corner as origin. False when painting could not start (a file that cannot be
// written, a printer that is not ready).
bool paintReport(const PreparedReport &report, QPagedPaintDevice *device);
// Several reports one after another, each page in its own report's orientation.
bool paintReports(const QList<PreparedReport> &reports, QPagedPaintDevice *device);
// Several reports on paper of one orientation, for devices that keep one orientation for every
// page (the print preview): a page of the other orientation is turned a quarter to fit it whole.
bool paintReportsOnPaper(const QList<PreparedReport> &reports, QPagedPaintDevice *device,
                         QPageLayout::Orientation paper);
