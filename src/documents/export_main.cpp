/*
 * Runs the export command headless: it picks the offscreen platform if none is set, exports from
 * the arguments after the program name, and prints the message to stdout, or to stderr on failure.
 */
#include "app/commandline.h"
#include "documents/documentexport.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

// Exports one document of a shift as a PDF; needs no display.
int main(int argc, char *argv[])
{
    dropRuntimeDirWarning();
    // Set before QGuiApplication is built; an existing value wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    describeCommand(application, QStringLiteral("trelvandor-export"));
    QString message;
    const int code = exportFromArguments(application.arguments().mid(1), message);
    if (code != 0)
        QTextStream(stderr) << "trelvandor-export: " << message << Qt::endl;
    else
        QTextStream(stdout) << message;
    return code;
}
