// Every command answers --help in Russian with its options (the export program with the documents
// it knows) and --version with the program's version, on standard output, without a display.
#include "app/buildinfo.h"
#include "documents/documentcommands.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a command as from a terminal without a display: no window system, no XDG_RUNTIME_DIR
// (as after su or over ssh), unless platform names one.
Run run(const QString &program, const QStringList &arguments, const QString &platform = {},
        const QString &workingFolder = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answersHelpAndVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("helpHolds");
        QTest::newRow("trelvandor")
            << TRELVANDOR_PROGRAM << QStringList{"[БАЗА]", "--station <ПАПКА>", "запомненная"};
        QTest::newRow("trelvandor-export")
            << EXPORT_PROGRAM
            << QStringList{"--db <ФАЙЛ>", "--shift <ID>", "--kassa <N>", "--doc <ДОКУМЕНТ>",
                           "--out <ФАЙЛ.pdf>", "\n  register-set\n", "\n  shift\n"};
        QTest::newRow("trelvandor-makedb")
            << MAKEDB_PROGRAM << QStringList{"ФАЙЛ", "--station <ПАПКА>", "--demo"};
        QTest::newRow("trelvandor-make-history")
            << MAKEHISTORY_PROGRAM
            << QStringList{"--db <ФАЙЛ>", "--years <N>", "--registers <K>", "--seed <S>"};
    }

    void answersHelpAndVersion()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, helpHolds);
        const QString name = QFileInfo(program).fileName();

        for (const QString &option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const Run help = run(program, {option});
            QCOMPARE(help.exitCode, 0);
            QCOMPARE(help.err, QString());
            QVERIFY2(help.out.startsWith(QStringLiteral("Использование: "))
                         && help.out.section(u'\n', 0, 0).contains(name),
                     qPrintable(help.out));
            for (const QString &text : helpHolds + QStringList{"-h, --help", "-v, --version", "Параметры:"})
                QVERIFY2(help.out.contains(text), qPrintable(text + u'\n' + help.out));
        }
        for (const QString &option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
            const Run version = run(program, {option});
            QCOMPARE(version.exitCode, 0);
            QCOMPARE(version.err, QString());
            QCOMPARE(version.out, name + u' ' + programVersion() + u'\n');
        }
    }

    // A start of the program right after another ends silently through the start guard, after
    // the window system is up: Qt's warning about the missing XDG_RUNTIME_DIR does not show.
    void aRunWritesNothingOnStandardError()
    {
        QTemporaryDir station;
        QVERIFY(station.isValid());
        const QString program = station.filePath(QStringLiteral("trelvandor"));
        QVERIFY(QFile::copy(QStringLiteral(TRELVANDOR_PROGRAM), program));
        for (const char *name : {"dovra.ini", "dovra.lck"}) {
            QFile file(station.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        const Run start = run(program, {}, QStringLiteral("offscreen"), station.path());

        QCOMPARE(start.exitCode, 0);
        QCOMPARE(start.err, QString());
        QCOMPARE(start.out, QString());
    }

    // The list comes from the table the export itself checks --doc against, so that a new
    // document shows in the help by itself.
    void theExportHelpListsEveryDocument()
    {
        const Run help = run(EXPORT_PROGRAM, {QStringLiteral("--help")});
        for (const QString &document : documentNames())
            QVERIFY2(help.out.contains(QStringLiteral("\n  ") + document + u'\n'), qPrintable(document));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
