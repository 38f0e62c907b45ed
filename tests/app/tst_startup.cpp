// The program as a whole, started as a station starts it: in its folder, behind the start guard.
// It runs as trelvandor-recorded, the program with its boxes written to standard output: a box
// of the program under the offscreen platform would wait for a click that never comes.
#include "support/testdatabase.h"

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
        QFile lock(station.lockFile());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-30), QFileDevice::FileModificationTime));
        lock.close();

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
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
