/*
 * Tests the backup features of the station program. `copyTargetPath` turns a source name and a
 * folder into a target path. `copyFileToDir` copies a database that is open elsewhere, replaces
 * the previous copy, refuses the database's own folder and leaves earlier copies alone when it
 * fails. `TfMain` asks for a backup folder on first start, copies at close only after a shift is
 * accepted, and starts the updater. The tests share three helpers: `writeFile`, `readFile`, and
 * `inspect`, which checks a copy's integrity and reads back its organisation name.
 */
#include "app/backup.h"
#include "app/mainwindow.h"
#include "support/folderpicker.h"
#include "support/station.h"
#include "support/testdatabase.h"

#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Each `_data` slot supplies the rows its namesake runs once per row;
// `copiesTheCommittedStateAndReplaces` and `updaterGetsBuildNumberAndAddress` have no rows and run
// once.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void copyTargetPath_data();
    void copyTargetPath();
    void copiesTheCommittedStateAndReplaces();
    void failedCopyKeepsThePreviousOne_data();
    void failedCopyKeepsThePreviousOne();
    void refusesCopyOntoItself_data();
    void refusesCopyOntoItself();
    void firstStartAsksForTheFolder_data();
    void firstStartAsksForTheFolder();
    void copyAtCloseOnlyAfterAcceptance_data();
    void copyAtCloseOnlyAfterAcceptance();
    void updaterGetsBuildNumberAndAddress();
};

namespace {

// True only when the file opens and every byte is written; a short write counts as failure, so
// callers can wrap it in `QVERIFY`.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// On failure it returns a marker rather than an empty array, so a missing file never equals an
// expected content such as "previous".
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The requisites' organisation name of a database file, and whether the file checks out whole.
struct CopyState
{
    QString organisation;
    bool intact = false;
};

// Opens its own connection named "inspect", so the check does not share the test's other
// connections.
CopyState inspect(const QString &path)
{
    Connection connection(QStringLiteral("inspect"));
    connection.open(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(path));
    Query query(&connection);
    query.setSql(QStringLiteral("PRAGMA integrity_check"));
    query.open();
    CopyState state;
    // SQLite's `integrity_check` yields a single row "ok" for a sound file and rows of problems
    // otherwise, so any other first value marks the copy damaged; the column is taken by index
    // because its name is not fixed here.
    state.intact = query.field(query.columnName(0)).asString() == QStringLiteral("ok");
    query.setSql(QStringLiteral("SELECT nazvRBE FROM AZSFILIAL"));
    query.open();
    state.organisation = query.field(QStringLiteral("nazvRBE")).asString();
    return state;
}

} // namespace

// The rows show the rule: the target is the folder plus the part of the source after its last '/',
// '\\' or drive colon. A folder ending in a separator gets no second one, so "e:\\" gives
// "e:\\AZS.mdb". An empty folder, or a source that ends in a separator, yields an empty string.
void TestBackup::copyTargetPath_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare name") << "AZSVELMORAN.mdb" << "/srv/copy" << "/srv/copy/AZSVELMORAN.mdb";
    QTest::newRow("slash path") << "/data/AZSVELMORAN.mdb" << "/srv/copy"
                                << "/srv/copy/AZSVELMORAN.mdb";
    QTest::newRow("backslash path") << "c:\\grontel\\AZSVELMORAN.mdb" << "/srv/copy"
                                    << "/srv/copy/AZSVELMORAN.mdb";
    QTest::newRow("drive without folder") << "d:AZS.mdb" << "/srv" << "/srv/AZS.mdb";
    QTest::newRow("last separator of any kind") << "/data\\old/cur\\AZS.mdb" << "/srv"
                                                << "/srv/AZS.mdb";
    QTest::newRow("folder ending in slash") << "AZS.mdb" << "/srv/copy/" << "/srv/copy/AZS.mdb";
    QTest::newRow("drive root") << "AZS.mdb" << "e:\\" << "e:\\AZS.mdb";
    QTest::newRow("empty folder") << "AZS.mdb" << "" << "";
    QTest::newRow("source naming a folder") << "/data/" << "/srv" << "";
}

void TestBackup::copyTargetPath()
{
    QFETCH(QString, source);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    // The `::` reaches the free function; unqualified, the name would resolve to this slot.
    QCOMPARE(::copyTargetPath(source, folder), expected);
}

// A database in use holds its latest rows in the write-ahead log; the copy must have them.
void TestBackup::copiesTheCommittedStateAndReplaces()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("work") && QDir(dir.path()).mkpath("copy"));
    const QString source = freshDatabase(dir.filePath("work"));
    QVERIFY(writeFile(dir.filePath("copy/AZSVELMORAN.mdb"), "previous copy"));

    // The connection stays open for the whole test, so both copies are taken while another
    // connection holds the database with its changes committed.
    Connection open(QStringLiteral("in use"));
    open.open(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(source));
    Query update(&open);
    update.setSql(QStringLiteral("UPDATE AZSFILIAL SET nazvRBE = 'Новое имя'"));
    update.execSql();

    QVERIFY(copyFileToDir(source, dir.filePath("copy")));
    // The copy must carry the source's permission bits, not ones set when the copy is created.
    QCOMPARE(QFileInfo(dir.filePath("copy/AZSVELMORAN.mdb")).permissions(),
             QFileInfo(source).permissions());
    const CopyState copy = inspect(dir.filePath("copy/AZSVELMORAN.mdb"));
    QVERIFY(copy.intact);
    QCOMPARE(copy.organisation, QStringLiteral("Новое имя"));

    update.setSql(QStringLiteral("UPDATE AZSFILIAL SET nazvRBE = 'Второе имя'"));
    update.execSql();
    // A trailing separator on the folder must reach the same target and replace the first copy.
    QVERIFY(copyFileToDir(source, dir.filePath("copy") + "/"));
    QCOMPARE(inspect(dir.filePath("copy/AZSVELMORAN.mdb")).organisation, QStringLiteral("Второе имя"));
    // `QDir::Hidden` is included so that a dot-named temporary file or a leftover journal file
    // would also fail the comparison.
    QCOMPARE(QDir(dir.filePath("copy")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"AZSVELMORAN.mdb"});
}

void TestBackup::failedCopyKeepsThePreviousOne_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("folder");

    // Paths are relative to the temporary folder. "folder.mdb" is made as a directory and
    // "text.mdb" as 8192 bytes of 'x'. An empty folder is passed as a null string, and the
    // read-only row gets its permissions below.
    QTest::newRow("missing source") << "work/missing.mdb" << "copy";
    QTest::newRow("source is a folder") << "work/folder.mdb" << "copy";
    QTest::newRow("source is no database") << "work/text.mdb" << "copy";
    QTest::newRow("missing folder") << "work/AZSVELMORAN.mdb" << "nowhere";
    QTest::newRow("empty folder") << "work/AZSVELMORAN.mdb" << "";
    QTest::newRow("folder not writable") << "work/AZSVELMORAN.mdb" << "copy";
}

// The previous copies stay whole and no temporary file is left behind.
void TestBackup::failedCopyKeepsThePreviousOne()
{
    QFETCH(QString, source);
    QFETCH(QString, folder);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("copy") && QDir(dir.path()).mkpath("work/folder.mdb"));
    freshDatabase(dir.filePath("work"));
    QVERIFY(writeFile(dir.filePath("work/text.mdb"), QByteArray(8192, 'x')));
    // The old copies include names matching the sources "missing.mdb" and "text.mdb", so a failed
    // copy that touched its target would show. The list is in name order, as `QDir` lists files,
    // so the comparison after the copy can match it.
    const QStringList previousCopies{"AZSVELMORAN.mdb", "missing.mdb", "text.mdb"};
    for (const QString &name : previousCopies)
        QVERIFY(writeFile(dir.filePath("copy/" + name), "previous"));
    const bool readOnly = QByteArray(QTest::currentDataTag()) == "folder not writable";
    if (readOnly) {
        // Root ignores permission bits, so the copy would succeed and the row would prove nothing.
        if (::geteuid() == 0)
            QSKIP("root writes into any folder");
        QVERIFY(QFile::setPermissions(dir.filePath("copy"), QFile::ReadOwner | QFile::ExeOwner));
    }

    const QString folderPath = folder.isEmpty() ? QString() : dir.filePath(folder);
    QString reason;
    // Every failure must also explain itself through the reason string.
    QVERIFY(!copyFileToDir(dir.filePath(source), folderPath, &reason));
    QVERIFY(!reason.isEmpty());
    // Write access is restored before any comparison, because a failing `QCOMPARE` returns at once
    // and the folder must stay deletable.
    if (readOnly)
        QFile::setPermissions(dir.filePath("copy"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(QDir(dir.filePath("copy")).entryList(QDir::Files | QDir::Hidden), previousCopies);
    for (const QString &name : previousCopies)
        QCOMPARE(readFile(dir.filePath("copy/" + name)), QByteArray("previous"));
}

void TestBackup::refusesCopyOntoItself_data()
{
    // "$" stands for the test's folder; the working folder is $/station, which holds the database.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("refused");

    const QString bare = QStringLiteral("AZSVELMORAN.mdb");
    const QString full = QStringLiteral("$/station/AZSVELMORAN.mdb");
    // Relative folders resolve against the working folder, which the test sets to $/station. The
    // true rows therefore cover ".", "./" and "../station" as spellings of the database's own
    // folder, alongside dot-dot segments, doubled separators and links.
    QTest::newRow("bare name, absolute folder") << bare << "$/station" << true;
    QTest::newRow("bare name, trailing separator") << bare << "$/station/" << true;
    QTest::newRow("bare name, dot") << bare << "." << true;
    QTest::newRow("bare name, dot and separator") << bare << "./" << true;
    QTest::newRow("bare name, through the parent") << bare << "../station" << true;
    QTest::newRow("full path, same folder") << full << "$/station" << true;
    QTest::newRow("full path, dot-dot inside") << full << "$/copy/../station" << true;
    QTest::newRow("full path, doubled separator") << full << "$//station" << true;
    QTest::newRow("full path, symbolic link") << full << "$/link-to-station" << true;
    QTest::newRow("bare name, symbolic link") << bare << "$/link-to-station/" << true;
    // Another folder, however it is reached, still takes the copy.
    QTest::newRow("bare name, another folder through the parent") << bare << "../copy" << false;
    QTest::newRow("full path, link to another folder") << full << "$/link-to-copy" << false;
}

// The copy is renamed over its target: the database's own folder, however it is spelt, would
// put the copy in place of the open file.
void TestBackup::refusesCopyOntoItself()
{
    QFETCH(QString, source);
    QFETCH(QString, folder);
    QFETCH(bool, refused);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("station") && QDir(dir.path()).mkpath("copy"));
    // On Unix `QFile::link` makes a symbolic link, so the refusal must see through links to the
    // real folder.
    QVERIFY(QFile::link(dir.filePath("station"), dir.filePath("link-to-station")));
    QVERIFY(QFile::link(dir.filePath("copy"), dir.filePath("link-to-copy")));
    const QString database = freshDatabase(dir.filePath("station"));
    // The database's bytes are taken before the attempt and compared after it, so even a refused
    // copy must leave the file unchanged.
    const QByteArray before = readFile(database);
    const QString workingFolder = QDir::currentPath();
    // The working folder is restored right after the call, before any check can return early and
    // leave later tests inside the temporary folder.
    QDir::setCurrent(dir.filePath("station"));
    QString reason;
    // Copies are made because `QString::replace` changes its object; '$' becomes the temporary
    // folder's path.
    const bool copied = copyFileToDir(QString(source).replace(u'$', dir.path()),
                                      QString(folder).replace(u'$', dir.path()), &reason);
    QDir::setCurrent(workingFolder);

    QCOMPARE(copied, !refused);
    QCOMPARE(readFile(database), before);
    QCOMPARE(QDir(dir.filePath("station")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"AZSVELMORAN.mdb"});
    if (refused) {
        QVERIFY2(reason.contains(QStringLiteral("сам файл базы данных")), qPrintable(reason));
        QVERIFY(!QFile::exists(dir.filePath("copy/AZSVELMORAN.mdb")));
    } else {
        // A copy into another folder must be a sound database, not just a file that exists.
        QVERIFY(inspect(dir.filePath("copy/AZSVELMORAN.mdb")).intact);
    }
}

void TestBackup::firstStartAsksForTheFolder_data()
{
    QTest::addColumn<bool>("databaseInWorkingFolder");
    QTest::addColumn<bool>("chooses");
    QTest::addColumn<bool>("stored");
    // The folder is stored only when it was chosen and a database was there to copy; either
    // missing case leaves the ini without a folder.
    QTest::newRow("folder chosen, first copy made") << true << true << true;
    QTest::newRow("no database to copy") << false << true << false;
    QTest::newRow("picker cancelled") << true << false << false;
}

// Without a backup folder the picker comes first; the folder is kept only when the working
// folder's database could be copied there, else the picker shows again at the next start.
void TestBackup::firstStartAsksForTheFolder()
{
    QFETCH(bool, databaseInWorkingFolder);
    QFETCH(bool, chooses);
    QFETCH(bool, stored);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("work") && QDir(dir.path()).mkpath("backup"));
    if (databaseInWorkingFolder)
        freshDatabase(dir.filePath("work"));
    const QString previousFolder = QDir::currentPath();
    // The program is started in "work", so its database, when present, is the one created there.
    QDir::setCurrent(dir.filePath("work"));
    const QString iniFile = dir.filePath("dovra.ini");

    QString title;
    // An empty path stands for a cancelled picker; `title` receives the picker's caption, which is
    // checked below for every row.
    answerPicker(chooses ? dir.filePath("backup") : QString(), &title);
    MessageRecorder messages;
    { TfMain main(iniFile); }
    QDir::setCurrent(previousFolder);
    // A folder that was chosen but not kept is explained; a cancelled picker says nothing.
    QCOMPARE(messages.texts().size(), chooses && !stored ? 1 : 0);

    QCOMPARE(title, QStringLiteral("Укажите папку для резервной копии"));
    // The chosen folder is kept under "common"/"backup_dir"; an empty result means the picker will
    // show again.
    const QString folder = IniFile(iniFile).readString("common", "backup_dir", QString());
    QCOMPARE(folder, stored ? dir.filePath("backup") : QString());
    QCOMPARE(QFile::exists(dir.filePath("backup/AZSVELMORAN.mdb")), stored);
    if (stored)
        QVERIFY(inspect(dir.filePath("backup/AZSVELMORAN.mdb")).intact);
}

void TestBackup::copyAtCloseOnlyAfterAcceptance_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no shift accepted") << false;
    QTest::newRow("a shift accepted") << true;
}

void TestBackup::copyAtCloseOnlyAfterAcceptance()
{
    QFETCH(bool, accepted);
    QString backup;
    QString organisation;
    {
        Station station;
        station.main->FormActivate();
        backup = QDir(station.dir.path()).filePath("backup/AZSVELMORAN.mdb");
        QVERIFY(writeFile(backup, "previous"));
        station.run(QStringLiteral("UPDATE AZSFILIAL SET nazvRBE = 'После смены'"));
        // Acceptance is set just before teardown; `dm` is reset first and `main` second, and the
        // backup file is judged only after both are gone.
        station.main->dovraAccepted = accepted;
        station.dm.reset();
        station.main.reset();
        if (accepted) {
            const CopyState copy = inspect(backup);
            QVERIFY(copy.intact);
            organisation = copy.organisation;
        } else {
            // Without acceptance, closing must not touch the earlier backup at all.
            QCOMPARE(readFile(backup), QByteArray("previous"));
        }
    }
    if (accepted)
        QCOMPARE(organisation, QStringLiteral("После смены"));
}

// The updater beside the executable is started with the build number and the address as its
// arguments, in the executable's folder; the program does not wait for it.
void TestBackup::updaterGetsBuildNumberAndAddress()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath("updater-started");
    const QString updater = dir.filePath("autoupdate");
    // The fake updater writes its arguments and working folder joined by '|' to a ".part" file,
    // then renames it. The rename makes the record appear whole, so the polling below never reads
    // it half-written.
    QVERIFY(writeFile(updater, QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" \"$PWD\" > \"%1.part\"\n"
                                              "mv \"%1.part\" \"%1\"\n")
                                   .arg(record)
                                   .toUtf8()));
    // Without the execute bit the program could not start the script.
    QVERIFY(QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    IniFile ini(dir.filePath("dovra.ini"));
    ini.writeString("common", "backup_dir", dir.path());
    ini.writeString("common", "autoupdate_url", "http://updates.example/azs/version.txt");

    TfMain main(ini.fileName());
    // The program does not wait for the updater, so the record is polled for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    // Expected order: build number 10, the ini's address, then the executable's folder as the
    // working folder.
    QCOMPARE(QString::fromUtf8(readFile(record)),
             QStringLiteral("10|http://updates.example/azs/version.txt|%1|").arg(dir.path()));
}

// `QTEST_MAIN` with `QApplication` included creates a widget application, which the main window
// needs.
QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
