#pragma once

#include <QString>
#include <QStringList>

// The export program: one document of a shift as a PDF, without a window.
//   --db FILE --shift ID [--kassa N] --doc NAME --out FILE.pdf
// arguments: the command line without the program's name. Returns the exit code, 0 when the PDF
// was written or --help or --version was answered (message then holds the answer); otherwise
// message tells why and nothing is written. A file of a newer version is
// exported as it is, with a line on standard error saying so.
int exportFromArguments(const QStringList &arguments, QString &message);
