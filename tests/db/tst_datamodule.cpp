#include "db/datamodule.h"
#include "support/testdatabase.h"

#include "platform/data/connection.h"
#include "platform/data/connectionstring.h"
#include "platform/data/databasefile.h"
#include "platform/ini/inifile.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether a lock that this process holds on the file keeps another program from writing it: asked
// from a child process, since a process never sees its own locks as in its way. SQLite keeps a
// shared lock in the range from 1 GiB on while a connection has the file open in WAL mode.
bool lockedForOthers(const QString &fileName)
{
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY);
        struct flock wanted = {};
        wanted.l_type = F_WRLCK;
        wanted.l_whence = SEEK_SET;
        wanted.l_start = 0x40000000;
        wanted.l_len = 0x200;
        const bool locked = fd >= 0 && ::fcntl(fd, F_GETLK, &wanted) == 0 && wanted.l_type != F_UNLCK;
        _exit(locked ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
           && WEXITSTATUS(status) == 0;
}

} // namespace

class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    // Opening a second connection on a file keeps the locks of the first: record locks belong to
    // the process, and a file handle of the file check, once closed, would drop them all.
    void aSecondConnectionKeepsTheLocksOfTheFirst()
    {
        QTemporaryDir dir;
        const QString file = freshDatabase(dir.path());
        Connection first(QStringLiteral("first"));
        first.open(ConnectionString::forFile(file));
        // The write journal and its locks come with the first reading in WAL mode.
        QVERIFY(QSqlQuery(first.database()).exec(QStringLiteral("SELECT count(*) FROM sqlite_master")));
        QVERIFY(lockedForOthers(file));
        {
            Connection second(QStringLiteral("second"));
            second.open(ConnectionString::forFile(file));
            QVERIFY(lockedForOthers(file));
        }
        QVERIFY(lockedForOthers(file));
    }

    void databaseFileFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("no argument") << QStringList() << "/opt/st/AZSVELMORAN.mdb";
        QTest::newRow("a full path") << QStringList{"/data/a.mdb"} << "/data/a.mdb";
        QTest::newRow("a backslash path") << QStringList{"\\\\srv\\a.mdb"} << "\\\\srv\\a.mdb";
        QTest::newRow("a drive letter") << QStringList{"d:\\b.mdb"} << "d:\\b.mdb";
        QTest::newRow("a bare name") << QStringList{"other.mdb"} << "/opt/st/other.mdb";
        QTest::newRow("two arguments") << QStringList{"/data/a.mdb", "x"} << "/opt/st/AZSVELMORAN.mdb";
    }
    void databaseFileFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fileName);
        QCOMPARE(TfDM::databaseFileName(arguments, "/opt/st"), fileName);
        QCOMPARE(TfDM::databaseFileName(arguments, "/opt/st/"), fileName);
    }

    void connectsUpgradesAndOpensEverything()
    {
        QTemporaryDir dir;
        const QString path = freshDatabase(dir.path());
        IniFile ini(QDir(dir.path()).filePath("dovra.ini"));
        ini.writeString("DB", "connstr", "Provider=SQLite;Data Source=$(filename);");
        TfDM dm({}, dir.path());
        dm.connectDatabase(ini);
        QVERIFY(dm.dbConnected);
        QCOMPARE(dm.dbFileName, path);
        QVERIFY(dm.ADOConAZSKAS.columnExists("ZOTCHET", "SumKassReal"));
        QVERIFY(dm.tabXVozvrat.isOpen() && dm.adoqZposledn.isOpen());
        QCOMPARE(dm.adoqOPER.recordCount(), 3); // the dismissed operator is not among them
        QVERIFY(dm.tabKKM.hasField("Модель") && dm.tabDOVRA.hasField("ОПЕРАТОР"));
        QVERIFY(!dm.tabZOTCHET.hasField("SumKassReal"));
        QVERIFY(dm.adoqSMposledn.isEmpty());

        // Connecting again (as a rebuild of the view does) reopens everything on the same file.
        dm.connectDatabase(ini);
        QVERIFY(dm.tabDOVRA.isOpen());
    }

    // A newer program's file is worked on as it is; the note saying so comes once a run, not at
    // every reconnection of a rebuilt view.
    void aNewerFileIsOpenedWithOneNote()
    {
        QTemporaryDir dir;
        const QString path = freshDatabase(dir.path());
        IniFile ini(QDir(dir.path()).filePath("dovra.ini"));
        ini.writeString("DB", "connstr", "Provider=SQLite;Data Source=$(FILENAME);");
        {
            TfDM older({}, dir.path());
            older.connectDatabase(ini);
            older.adoq.setSql("update db_version set version = 4");
            older.adoq.execSql();
        }
        MessageRecorder messages;
        TfDM dm({}, dir.path());
        dm.connectDatabase(ini);
        dm.connectDatabase(ini);
        QVERIFY(dm.dbConnected && dm.tabDOVRA.isOpen());
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("База данных «%1» записана более новой версией программы: "
                                            "версия базы 4, а эта программа знает версию 3. Файл "
                                            "открыт как есть, без обновления. Установите новую "
                                            "версию программы, как только сможете.").arg(path)});
        dm.adoq.setSql("select version from db_version");
        dm.adoq.open();
        QCOMPARE(dm.adoq.field("version").asInteger(), 4);
    }

    // The file's name reaches the connection whole, whatever its folder is called.
    void connectsToAFolderNamedLikeAConnectionString_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::newRow("semicolons") << "st;Data Source=other.mdb;";
        QTest::newRow("quotes") << "\"st\" 'b'";
        QTest::newRow("placeholder") << "$(FILENAME);x";
    }
    void connectsToAFolderNamedLikeAConnectionString()
    {
        QFETCH(QString, folderName);
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(folderName);
        QVERIFY(QDir().mkpath(folder));
        const QString path = freshDatabase(folder);
        IniFile ini(QDir(dir.path()).filePath("dovra.ini"));
        ini.writeString("DB", "connstr", "Provider=SQLite;Data Source=$(FILENAME);");
        TfDM dm({path}, dir.path());
        dm.connectDatabase(ini);
        QVERIFY(dm.dbConnected);
        QCOMPARE(dm.ADOConAZSKAS.fileName(), path);
        QCOMPARE(dm.adoqOPER.recordCount(), 3);
    }

    // A connection string it cannot use is an error of the installation, not of the file: it is
    // reported and the program goes on (the next activation tries again).
    void refusesAConnectionStringItCannotUse_data()
    {
        QTest::addColumn<QString>("connstr");
        QTest::newRow("no connection string") << QString();
        QTest::newRow("the old provider") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=$(FILENAME);";
    }
    void refusesAConnectionStringItCannotUse()
    {
        QFETCH(QString, connstr);
        QTemporaryDir dir;
        freshDatabase(dir.path());
        IniFile ini(QDir(dir.path()).filePath("dovra.ini"));
        if (!connstr.isEmpty())
            ini.writeString("DB", "connstr", connstr);
        TfDM dm({}, dir.path());
        try {
            dm.connectDatabase(ini);
            QFAIL("connected");
        } catch (const DbFileError &) {
            QFAIL("taken for a problem of the file");
        } catch (const DbError &) {
        }
        QVERIFY(!dm.dbConnected);
    }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
