/*
 * Command-line install step. With one positional path it builds the delivered database file there.
 * With --station it builds or completes a station folder, keeping what the folder already holds.
 * --demo adds the sample station in either case. Arguments are parsed and checked, and the
 * standard options may answer and exit, before anything is written. Errors caught as AppError are
 * printed to stderr after the application name and give exit code 1.
 */
#include "app/commandline.h"
#include "db/delivereddatabase.h"

#include "platform/data/errors.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

// Install step: makes the delivered database file, or a whole station folder, with a sample
// station when asked.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    describeCommand(app, QStringLiteral("trelvandor-makedb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Создает файл базы данных AZSVELMORAN.mdb со справочниками или папку АЗС: "
                       "базу данных и dovra.ini рядом с ней."));
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ"),
                                 QStringLiteral("путь к новому файлу базы данных"));
    const QCommandLineOption stationOption(
        QStringLiteral("station"),
        QStringLiteral("создать папку АЗС: базу данных AZSVELMORAN.mdb и dovra.ini; то, что в "
                       "папке уже есть, остается как есть"),
        QStringLiteral("ПАПКА"));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"), QStringLiteral("добавить пример АЗС: реквизиты, ККМ, операторов"));
    parser.addOptions({stationOption, demoOption});
    const StandardOptions standard(parser);

    QTextStream err(stderr);
    if (!parser.parse(app.arguments())) {
        err << parser.errorText() << Qt::endl;
        return 1;
    }
    if (standard.answered())
        return 0;
    const bool makesStation = parser.isSet(stationOption);
    // --station takes its folder as the option's value, so no positional argument is allowed with
    // it; without it exactly one path is required. Two paths, or a path together with --station,
    // print the help text and return 1.
    if (parser.positionalArguments().size() != (makesStation ? 0 : 1)) {
        err << parser.helpText();
        return 1;
    }

    try {
        const bool withDemo = parser.isSet(demoOption);
        if (!makesStation) {
            createDeliveredDatabase(parser.positionalArguments().constFirst(), withDemo);
            return 0;
        }
        // Made absolute so that the printed messages name the full folder, whatever the working
        // directory is.
        const QString station = QDir(parser.value(stationOption)).absolutePath();
        // false means the database was already there and was left as it is; the folder still
        // counts as ready and the exit code stays 0.
        if (!createDeliveredStation(station, withDemo))
            QTextStream(stdout) << "База данных в " << station << " оставлена как есть" << Qt::endl;
        QTextStream(stdout) << "Папка АЗС готова: " << station << Qt::endl;
    } catch (const AppError &error) {
        err << QCoreApplication::applicationName() << ": " << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}
