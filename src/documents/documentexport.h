#pragma once

#include <QString>
#include <QStringList>

// The export program: one document of a shift as a PDF, without a window.
//   --db FILE --shift ID [--kassa N] --doc NAME --out FILE.pdf
// or the cash book (of the station, or of register N) or the journal of register N over a period:
//   --db FILE --doc cash-book [--kassa N] --from YYYY-MM-DD --to YYYY-MM-DD --out FILE.pdf
//   --db FILE --doc km4-journal --kassa N --from YYYY-MM-DD --to YYYY-MM-DD --out FILE.pdf
// The book's breaks in the chain of balances are lines on standard error; it is written anyway.
// arguments: the command line without the program's name. Returns the exit code, 0 when the PDF
// was written; otherwise message tells why and nothing is written. A file of a newer version is
// exported as it is, with a line on standard error saying so.
int exportFromArguments(const QStringList &arguments, QString &message);
