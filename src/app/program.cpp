#include "program.h"

#include "app/aboutwindow.h"
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/passwordwindow.h"
#include "app/startlock.h"
#include "app/stationdialog.h"
#include "db/datamodule.h"
#include "inkass/banknotcalc.h"
#include "refdata/edfilialazs.h"
#include "refdata/edkkm.h"
#include "refdata/edpersonal.h"

#include "platform/data/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/messages.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QIcon>

namespace {

const QString programName = QStringLiteral("trelvandor");

// The program's own options, added to parser; returns --station.
QCommandLineOption addProgramOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Трельвандор сменных отчетов: Z-отчеты, инкассация и кассовые "
                       "документы смены АЗС."));
    const QCommandLineOption station(
        QStringLiteral("station"),
        QStringLiteral("папка АЗС, когда программа установлена не в нее; запоминается до "
                       "следующего запуска"),
        QStringLiteral("ПАПКА"));
    parser.addOption(station);
    parser.addPositionalArgument(
        QStringLiteral("БАЗА"),
        QStringLiteral("другой файл базы данных: полный путь или имя в папке АЗС (без него "
                       "AZSVELMORAN.mdb)"),
        QStringLiteral("[БАЗА]"));
    return station;
}

struct ProgramOptions
{
    explicit ProgramOptions(QCommandLineParser &parser)
        : station(addProgramOptions(parser))
        , standard(parser)
    {}

    QCommandLineOption station;
    StandardOptions standard;
};

QString helpAppendix()
{
    return QStringLiteral(
        "\nПапка АЗС (dovra.ini и база данных): папка самой программы, если в ней есть dovra.ini;\n"
        "иначе папка из --station, иначе запомненная при прошлом запуске, иначе программа\n"
        "спросит: новая АЗС или существующая.\n");
}

// The nine windows, created in their order, and the event loop. stationFolder stands for the
// executable's folder: dovra.ini and a database named without a folder are taken from it.
int runWindows(Application &app, const QString &stationFolder, const QStringList &database)
{
    // Created in this order and destroyed in the reverse one: the data module goes before the
    // main window.
    TfMain fMain(QDir(stationFolder).filePath(QStringLiteral("dovra.ini")));
    TfDM fDM(database, stationFolder);
    fMain.setDataModule(&fDM);
    TfPWD fPWD(&fMain);
    fMain.setPasswordWindow(&fPWD);
    TfEdFILIALAZS fEdFILIALAZS(&fDM, &fMain);
    TfEdPersonal fEdPersonal(&fDM, &fMain);
    TfEdKKM fEdKKM(&fDM, &fMain);
    fMain.setReferenceEditors(&fEdFILIALAZS, &fEdPersonal, &fEdKKM);
    TfBanknotCalc fBanknotCalc(&fDM, &fMain);
    fMain.setBanknoteCalculator(&fBanknotCalc);
    TfAbout fAbout(&fMain);
    fMain.setAboutWindow(&fAbout);

    fMain.showMaximized();
    return app.exec();
}

} // namespace

QFont programFont()
{
    return QFont(QStringLiteral("Liberation Sans"), 9);
}

std::optional<int> answerHelpOrVersion(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    describeCommand(app, programName);
    QCommandLineParser parser;
    const ProgramOptions options(parser);
    // The window system's own options (-platform, -display…) are still among the arguments: they
    // are no error here, and a word after one dash is never read as a row of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.parse(app.arguments());
    if (options.standard.answered(helpAppendix()))
        return 0;
    return std::nullopt;
}

int runProgram(Application &app)
{
    // The standard dialogs (print preview, printing, buttons of boxes) speak Russian.
    describeCommand(app, programName);
    // The caption of every message box.
    app.setApplicationName(QStringLiteral("Трельвандор"));
    // The desktop entry's name for the window system.
    app.setDesktopFileName(programName);
    // The icon that the package installs into the icon theme; a program copied into its station
    // folder goes without.
    app.setWindowIcon(QIcon::fromTheme(programName));
    app.setFont(programFont());

    QCommandLineParser parser;
    const ProgramOptions options(parser);
    if (!parser.parse(app.arguments())) {
        showError(parser.errorText() + QStringLiteral("\nСправка: trelvandor --help"));
        return 2;
    }

    StationDialog question;
    const StationChoice station = chooseStationFolder(
        QCoreApplication::applicationDirPath(), parser.value(options.station), RememberedStation(),
        question);
    if (station.folder.isEmpty())
        return station.exitCode;
    // A program copied into its station folder is started there as it always was. An installed
    // one works in its station folder, where the start guard's lock file and the backup's first
    // copy are taken from.
    if (!station.programFolder && !QDir::setCurrent(station.folder)) {
        showError(QStringLiteral("Папка АЗС %1 недоступна.").arg(station.folder));
        return 1;
    }

    // A second start right after the first (a double click) ends here without a window.
    try {
        if (!checkStartLock(QStringLiteral("dovra.lck")))
            return 0;
    } catch (const AppError &error) {
        showError(error.message());
        return 1;
    }

    // The windows' creation runs before the event loop that reports errors: one escaping it is
    // reported here and ends the start with exit code 1 instead of aborting the process.
    try {
        return runWindows(app, station.folder, parser.positionalArguments());
    } catch (...) {
        reportCurrentException();
        return 1;
    }
}
