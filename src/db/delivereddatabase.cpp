/*
 * Builds the SQLite file the installation delivers, builds a station folder around it, and reads
 * the table layout back from the schema script. createDatabaseFromScripts first claims the path
 * exclusively, then fillDatabase runs every script on one NewDatabaseConnection inside a single
 * BEGIN/COMMIT; any exception removes the claimed file and is rethrown. Scripts come from the
 * program's resources under :/db/sql/. Schema and reference rows are always included, and demo
 * rows only when asked for. deliveredSchema runs the same schema script against an in-memory
 * database and caches the tables and columns it finds, so callers compare against what the script
 * really creates.
 */
#include "delivereddatabase.h"

#include "db/datamodule.h"

#include "platform/data/errors.h"
#include "platform/ini/inifile.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {

// One connection to the file being built; closing it rolls back whatever was not committed.
class NewDatabaseConnection
{
public:
    explicit NewDatabaseConnection(const QString &path)
    {
        // sqlite3_open_v2 can hand back a handle even when it fails, so the message is taken from
        // the handle when there is one and from the result code otherwise. The handle is closed
        // here because the destructor does not run for a constructor that throws.
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            const QString reason = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db)
                                                          : sqlite3_errstr(rc));
            sqlite3_close(m_db);
            throw DbError(QStringLiteral("Не удалось открыть новый файл базы данных %1: %2")
                              .arg(path, reason));
        }
    }

    // Closing with a transaction still open rolls it back, so a script that throws between BEGIN
    // and COMMIT leaves nothing committed; closing a null handle does nothing.
    ~NewDatabaseConnection() { sqlite3_close(m_db); }

    // Copies are forbidden because two copies would close the same handle twice.
    NewDatabaseConnection(const NewDatabaseConnection &) = delete;
    NewDatabaseConnection &operator=(const NewDatabaseConnection &) = delete;

    void execute(const QByteArray &sql)
    {
        char *error = nullptr;
        // sqlite3_exec runs the statements in sql one after another and stops at the first that
        // fails. The message it allocates must be released with sqlite3_free, which accepts null.
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK)
            return;
        const QString reason = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw DbError(QStringLiteral("Ошибка при создании базы данных: %1").arg(reason));
    }

    // The rows of a query, each as its columns' texts.
    QList<QStringList> rows(const QByteArray &sql)
    {
        QList<QStringList> result;
        // Called once per result row. A NULL column arrives as a null pointer and becomes a null
        // string. Returning 0 lets sqlite3_exec go on, while a non-zero value would abort it.
        const auto addRow = [](void *target, int count, char **values, char **) {
            QStringList row;
            for (int i = 0; i < count; ++i)
                row.append(QString::fromUtf8(values[i]));
            static_cast<QList<QStringList> *>(target)->append(row);
            return 0;
        };
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.constData(), addRow, &result, &error) != SQLITE_OK) {
            const QString reason = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
            sqlite3_free(error);
            throw DbError(QStringLiteral("Ошибка при чтении схемы базы данных: %1").arg(reason));
        }
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};

// Creating the file exclusively claims the name, so that a station's database that appears
// in the meantime is never built over.
void claimNewFile(const QString &path)
{
    QFile file(path);
    // The exists check gives a clear message in the usual case, and NewOnly still fails if the
    // file appears between the check and the open. The empty file is closed when QFile leaves
    // scope, and SQLite then opens it as a new database.
    if (file.exists())
        throw DbError(QStringLiteral("Файл базы данных уже существует: %1").arg(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw DbError(QStringLiteral("Не удалось создать файл базы данных %1: %2")
                          .arg(path, file.errorString()));
    }
}

// All scripts share one transaction, so a failure in any of them commits none of their tables. The
// connection closes when it leaves scope, either after COMMIT or during unwinding.
void fillDatabase(const QString &path, const QByteArrayList &scripts)
{
    NewDatabaseConnection connection(path);
    connection.execute("BEGIN");
    for (const QByteArray &script : scripts)
        connection.execute(script);
    connection.execute("COMMIT");
}

// A script missing from the resources is reported as DbError naming it, instead of being run as
// empty SQL.
QByteArray embeddedScript(const QString &name)
{
    QFile file(QStringLiteral(":/db/sql/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Сценарий базы данных %1 не найден в программе").arg(name));
    return file.readAll();
}

} // namespace

void createDatabaseFromScripts(const QString &path, const QByteArrayList &scripts)
{
    // claimNewFile stays outside the try, so a refusal because the file exists never removes a
    // file this call did not create.
    claimNewFile(path);
    try {
        fillDatabase(path, scripts);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

void createDeliveredDatabase(const QString &path, bool withDemo)
{
    // All scripts are read before anything is created, so a missing resource throws before the
    // file is claimed. They run in list order: schema.sql first, then the reference rows, then the
    // demo rows.
    QByteArrayList scripts{embeddedScript(QStringLiteral("schema.sql")),
                           embeddedScript(QStringLiteral("reference.sql"))};
    if (withDemo)
        scripts.append(embeddedScript(QStringLiteral("demo.sql")));
    createDatabaseFromScripts(path, scripts);
}

bool createDeliveredStation(const QString &folder, bool withDemo)
{
    const QDir station(folder);
    if (!station.mkpath(QStringLiteral(".")))
        throw AppError(QStringLiteral("Не удалось создать папку %1").arg(folder));
    const QString database = station.filePath(TfDM::defaultFileName);
    // Records whether this call builds the file. An existing database is kept untouched and
    // reported as false, but the ini below may still be written.
    const bool databaseMade = !QFile::exists(database);
    if (databaseMade)
        createDeliveredDatabase(database, withDemo);
    const QString iniName = station.filePath(QStringLiteral("dovra.ini"));
    // An existing dovra.ini is never rewritten, not even to add the backup folder for a demo
    // station.
    if (QFile::exists(iniName))
        return databaseMade;
    IniFile ini(iniName);
    // Only the demo station gets a backup folder inside the station folder, and its path is stored
    // as an absolute path.
    if (withDemo) {
        if (!station.mkpath(QStringLiteral("backup")))
            throw AppError(QStringLiteral("Не удалось создать папку %1").arg(station.filePath("backup")));
        ini.writeString(QStringLiteral("common"), QStringLiteral("backup_dir"),
                        station.absoluteFilePath(QStringLiteral("backup")));
    }
    // The data source is written as the literal $(FILENAME), not as the database's path.
    ini.writeString(QStringLiteral("DB"), QStringLiteral("connstr"),
                    QStringLiteral("Provider=SQLite;Data Source=$(FILENAME);"));
    return databaseMade;
}

QList<std::pair<QString, QStringList>> deliveredSchema()
{
    // Read off the schema itself, built in memory, so that there is one definition of the tables.
    static const QList<std::pair<QString, QStringList>> schema = [] {
        // The static initialiser runs on the first call only, and later calls return the cached
        // list. If it throws, the next call tries the initialisation again.
        NewDatabaseConnection memory(QStringLiteral(":memory:"));
        memory.execute(embeddedScript(QStringLiteral("schema.sql")));
        QList<std::pair<QString, QStringList>> tables;
        const QList<QStringList> columns = memory.rows(
            "SELECT m.name, c.name FROM sqlite_master m, pragma_table_info(m.name) c "
            "WHERE m.type = 'table' ORDER BY m.rowid, c.cid");
        // Rows arrive grouped by table, so a new pair starts whenever the name changes. For
        // example, the rows (A, x), (A, y), (B, z) give [(A, [x, y]), (B, [z])].
        for (const QStringList &row : columns) {
            if (tables.isEmpty() || tables.constLast().first != row.at(0))
                tables.append({row.at(0), {}});
            tables.last().second.append(row.at(1));
        }
        return tables;
    }();
    return schema;
}
