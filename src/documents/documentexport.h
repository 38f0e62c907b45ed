#pragma once

#include <QString>
#include <QStringList>

// The export program: documents of a shift as one PDF, or printed, without a window.
//   --db FILE --shift ID [--kassa N] --doc NAME (--out FILE.pdf | --print [--printer PRINTER])
// or the cash book (of the station, or of register N) or the journal of register N over a period:
//   --db FILE --doc cash-book [--kassa N] --from YYYY-MM-DD --to YYYY-MM-DD --out FILE.pdf
//   --db FILE --doc km4-journal --kassa N --from YYYY-MM-DD --to YYYY-MM-DD --out FILE.pdf
// The book's breaks in the chain of balances are lines on standard error; it is written anyway.
// arguments: the command line without the program's name. Returns the exit code, 0 when the PDF
// was written, every document went to the printer (each as a job named as the window names
// it), or --help or --version was answered (message then holds the answer); otherwise message
// tells why, and nothing is written, or what was not printed. A file of a newer version is
// exported as it is, with a line on standard error saying so.
int exportFromArguments(const QStringList &arguments, QString &message);
