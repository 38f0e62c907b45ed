// The program as a whole, started as a station starts it: in its folder, behind the start guard.
// It runs as trelvandor-recorded, the program with its boxes written to standard output: a box
// of the program under the offscreen platform would wait for a click that never comes.
#include "support/testdatabase.h"
#include "support/unprivileged.h"

#include "platform/ini/inifile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

class StationFolder
{
public:
    StationFolder()
    {
        program = QDir(dir.path()).filePath(QStringLiteral("trelvandor"));
        QFile::copy(QStringLiteral(RECORDED_PROGRAM), program);
        freshDatabase(dir.path());
        IniFile ini(QDir(dir.path()).filePath(QStringLiteral("dovra.ini")));
        ini.writeString(QStringLiteral("DB"), QStringLiteral("connstr"),
                        QStringLiteral("Provider=SQLite;Data Source=$(FILENAME);"));
        ini.writeString(QStringLiteral("common"), QStringLiteral("backup_dir"), dir.path());
    }

    void start(QProcess &process)
    {
        process.setWorkingDirectory(dir.path());
        process.setProgram(program);
        process.start();
        QVERIFY(process.waitForStarted());
    }

    QString lockFile() const { return QDir(dir.path()).filePath(QStringLiteral("dovra.lck")); }

    QTemporaryDir dir;
    QString program;
};

// What the program wrote until it told that its view is built, or until it ended or a minute
// passed.
QString outputUntilStarted(QProcess &process)
{
    QByteArray text;
    QDeadlineTimer deadline(60000);
    while (!text.contains("started: ") && !deadline.hasExpired()
           && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(1000);
        text += process.readAllStandardOutput();
    }
    return QString::fromUtf8(text + process.readAllStandardOutput());
}

void stop(QProcess &process)
{
    process.kill();
    process.waitForFinished();
}

// Makes the last start half a minute old: the next one is no double click.
bool ageLockFile(const QString &path)
{
    QFile lock(path);
    return lock.open(QIODevice::WriteOnly)
           && lock.setFileTime(QDateTime::currentDateTime().addSecs(-30),
                               QFileDevice::FileModificationTime);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    void aSecondStartRightAfterTheFirstEndsSilently()
    {
        StationFolder station;
        QProcess first;
        station.start(first);
        QVERIFY(!first.waitForFinished(1500)); // the first copy runs
        QVERIFY(QFile::exists(station.lockFile()));

        QProcess second;
        station.start(second);
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray()); // no box, no window
        stop(first);
    }

    void aStartLongAfterThePreviousOneRuns()
    {
        StationFolder station;
        QVERIFY(ageLockFile(station.lockFile()));

        QProcess process;
        station.start(process);
        const QString output = outputUntilStarted(process);
        const bool running = process.state() != QProcess::NotRunning;
        stop(process);
        QVERIFY2(running, qPrintable(output));
        // The view is built and nothing was said to the operator.
        QVERIFY2(output.startsWith(QStringLiteral("started: ")) && output.count(u'\n') == 1,
                 qPrintable(output));
    }

    // An installed program, outside any station folder, started from elsewhere: --station names
    // the station, whose folder then holds the lock file, and the next start finds it remembered.
    void anInstalledProgramWorksInItsStationFolder()
    {
        StationFolder station;
        QTemporaryDir elsewhere;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), elsewhere.filePath(QStringLiteral("config")));
        for (const QStringList &arguments :
             {QStringList{QStringLiteral("--station"), station.dir.path()}, QStringList()}) {
            QProcess process;
            process.setWorkingDirectory(elsewhere.path());
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(RECORDED_PROGRAM), arguments);
            QVERIFY(process.waitForStarted());
            const QString output = outputUntilStarted(process);
            stop(process);

            QVERIFY2(output.startsWith(QStringLiteral("started: ТРЕЛЬВАНДОР СМЕННЫХ ОТЧЕТОВ (АЗС № "))
                         && output.count(u'\n') == 1,
                     qPrintable(arguments.join(u' ') + u'\n' + output));
            QVERIFY(QFile::exists(station.lockFile()));
            QVERIFY(!QFile::exists(elsewhere.filePath(QStringLiteral("dovra.lck"))));
            QVERIFY(ageLockFile(station.lockFile()));
        }
    }

    void aStationFolderTheUserMayNotWrite_data()
    {
        QTest::addColumn<bool>("databaseInStation");
        QTest::newRow("database in a folder the user may write") << false;
        QTest::newRow("database in the station folder") << true;
    }

    // A first start by a user who may read the station folder but not write it: the folder
    // chosen in the picker takes its first copy, but dovra.ini cannot keep it. A box says so and
    // the program goes on; a database it may not write is then refused as always, with its message
    // and exit code 1.
    void aStationFolderTheUserMayNotWrite()
    {
        QFETCH(bool, databaseInStation);
        QTemporaryDir dir;
        const QDir top(dir.path());
        QVERIFY(top.mkdir("station") && top.mkdir("work") && top.mkdir("backup"));
        const QString station = top.filePath("station");
        const QString work = top.filePath("work");
        const QString backup = top.filePath("backup");
        const QString program = QDir(station).filePath("trelvandor");
        QVERIFY(QFile::copy(QStringLiteral(RECORDED_PROGRAM), program));
        // The picker's first copy is taken from the working folder.
        const QString database = freshDatabase(work);
        if (databaseInStation)
            freshDatabase(station);
        IniFile ini(QDir(station).filePath("dovra.ini"));
        ini.writeString("DB", "connstr", "Provider=SQLite;Data Source=$(FILENAME);");
        QFile iniFile(ini.fileName());
        QVERIFY(iniFile.open(QIODevice::ReadOnly));
        const QByteArray iniBefore = iniFile.readAll();
        iniFile.close();
        const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(dir.path(), readable | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(station, readable));
        for (const QString &path : {work, database, backup})
            QVERIFY(giveToUnprivilegedUser(path));

        QProcess process;
        process.setWorkingDirectory(work);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("RECORDED_BACKUP_DIR", backup);
        environment.insert("HOME", work);
        environment.remove("XDG_RUNTIME_DIR");
        process.setProcessEnvironment(environment);
        runAsUnprivilegedUser(process);
        process.start(program, databaseInStation ? QStringList() : QStringList{database});
        QVERIFY(process.waitForStarted());
        const QString output = outputUntilStarted(process);
        const bool running = process.state() != QProcess::NotRunning;
        stop(process);
        QFile::setPermissions(station, readable | QFile::WriteOwner);
        const QString shown = output + QString::fromUtf8(process.readAllStandardError());

        QVERIFY2(running || process.exitStatus() == QProcess::NormalExit, qPrintable(shown));
        const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 2, qPrintable(shown));
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("error: Папка «%1» для резервной копии не "
                                                       "запомнена. Не удалось записать файл "
                                                       "настроек «%2»")
                                            .arg(backup, ini.fileName())),
                 qPrintable(shown));
        if (databaseInStation) {
            QVERIFY2(!running && process.exitCode() == 1, qPrintable(shown));
            QVERIFY2(lines.at(1).contains(QDir(station).filePath("AZSVELMORAN.mdb")), qPrintable(shown));
            QVERIFY2(lines.at(1).endsWith(QStringLiteral("Программа будет закрыта.")), qPrintable(shown));
        } else {
            QVERIFY2(running && lines.at(1).startsWith(QStringLiteral("started: ")), qPrintable(shown));
        }
        QVERIFY(QFile::exists(QDir(backup).filePath("AZSVELMORAN.mdb")));
        QVERIFY(iniFile.open(QIODevice::ReadOnly));
        QCOMPARE(iniFile.readAll(), iniBefore);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
