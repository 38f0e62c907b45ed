#pragma once

#include <QString>

// What the print system knows beyond what Qt's print support tells: Qt hands a job to CUPS
// without looking at the answer, and shows a stopped printer only as being in error.

// The server's answer when it refused the last job handed to it from this thread ("Not allowed
// to print."); empty when it took the job.
QString lastJobRefusal();
// Why the printer was stopped, in the words of whoever stopped it ("Нет бумаги"); empty when
// nobody said.
QString printerStateMessage(const QString &printer);
