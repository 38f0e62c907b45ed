/*
 * Sets up what every command shares before it parses its arguments: a message handler that drops
 * Qt's XDG_RUNTIME_DIR warning and hands every other message to the handler it replaced, Russian
 * Qt texts, and the --help/--version pair. StandardOptions adds both options to a parser that it
 * keeps by reference, so that parser must outlive it and must have processed the arguments before
 * answer or answered is called.
 */
#include "commandline.h"

#include "app/buildinfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// The handler that was in place before the filter; it stays null until dropRuntimeDirWarning first
// installs the filter, and being set is the sign that it already did.
QtMessageHandler previousHandler = nullptr;

void withoutRuntimeDirWarning(QtMsgType type, const QMessageLogContext &context,
                              const QString &message)
{
    if (type == QtWarningMsg
        && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    previousHandler(type, context, message);
}

} // namespace

void installRussianQtTexts(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    // When Qt's translation folder has no Russian qtbase file the load fails, the translator is
    // never installed and simply stays owned by app.
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

void describeCommand(QCoreApplication &app, const QString &name)
{
    dropRuntimeDirWarning();
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(programVersion());
    installRussianQtTexts(app);
}

void dropRuntimeDirWarning()
{
    // Guarded so that a second call, from main and again from describeCommand, cannot install the
    // filter over itself and make it its own predecessor.
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(withoutRuntimeDirWarning);
}

StandardOptions::StandardOptions(QCommandLineParser &parser)
    : m_parser(parser)
    , m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Показать эту справку."))
    , m_version({QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Показать версию программы."))
{
    parser.addOption(m_help);
    parser.addOption(m_version);
}

QString StandardOptions::answer(const QString &appendix) const
{
    // Help wins when both options are given; the version line is the name and the version, e.g.
    // "name 1.2.345".
    if (m_parser.isSet(m_help))
        return m_parser.helpText() + appendix;
    if (m_parser.isSet(m_version))
        return QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()
               + u'\n';
    return {};
}

bool StandardOptions::answered(const QString &appendix) const
{
    const QString text = answer(appendix);
    if (text.isEmpty())
        return false;
    std::fputs(text.toUtf8().constData(), stdout);
    return true;
}
