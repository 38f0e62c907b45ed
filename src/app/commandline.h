#pragma once

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;
class QCoreApplication;

// Qt's own texts in Russian for as long as the application lives: the buttons of the standard
// dialogs and the headings of the command-line help.
void installRussianQtTexts(QCoreApplication &app);

// What every command sets first: its name and the program's version for --version, Qt's texts
// in Russian, and no warning about a missing XDG_RUNTIME_DIR on its standard error.
void describeCommand(QCoreApplication &app, const QString &name);

// Qt warns on standard error on every start of a graphical program whose environment lacks
// XDG_RUNTIME_DIR (a start from su, ssh or a service), and then uses a private folder of its own
// all the same. That one warning is dropped; every other message goes on as before.
void dropRuntimeDirWarning();

// --help and --version as every command answers them, in Russian.
class StandardOptions
{
public:
    explicit StandardOptions(QCommandLineParser &parser);

    // The help (followed by appendix) or the version line when one of them was asked for,
    // otherwise empty.
    QString answer(const QString &appendix = QString()) const;

    // Writes the answer to standard output; true when there was one, and the command then ends
    // with exit code 0.
    bool answered(const QString &appendix = QString()) const;

private:
    const QCommandLineParser &m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
};
