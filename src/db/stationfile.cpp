/*
 * Decides whether an opened database can be worked on. checkStationDatabase compares the file's
 * tables and columns against deliveredSchema and throws DbFileError for the first kind of mismatch
 * found. newerVersionNotice reads the schema version through SchemaUpgrade and returns warning
 * words only for a file newer than this program.
 */
#include "stationfile.h"

#include "delivereddatabase.h"
#include "schemaupgrade.h"

#include "platform/data/connection.h"
#include "platform/data/databasefile.h"
#include "platform/data/query.h"

namespace {

// Chooses the singular or plural wording from the number of names. One missing table gives «нет
// таблицы X», and two give «нет таблиц X, Y».
DbFileError incomplete(const QString &file, const QString &oneName, const QString &manyNames,
                       const QStringList &names)
{
    return DbFileError(QStringLiteral("В базе данных «%1» нет %2 %3: файл неполный или повреждён.")
                           .arg(file, names.size() == 1 ? oneName : manyNames,
                                names.join(QStringLiteral(", "))));
}

void checkTables(Connection &connection)
{
    const QList<std::pair<QString, QStringList>> schema = deliveredSchema();
    QStringList missingTables;
    QStringList missingColumns;
    for (const auto &[table, columns] : schema) {
        // An empty map of declared types counts as a missing table. Columns are matched
        // lower-cased against its keys.
        const QHash<QString, QString> present = connection.declaredTypes(table);
        if (present.isEmpty()) {
            missingTables.append(table);
            continue;
        }
        for (const QString &column : columns) {
            if (!present.contains(column.toLower()))
                missingColumns.append(table + u'.' + column);
        }
    }
    // When none of the delivered tables exists, the file is treated as another program's database
    // rather than a damaged one. Otherwise, missing tables are reported before missing columns,
    // and only one of the two lists is thrown.
    if (missingTables.size() == schema.size()) {
        throw DbFileError(QStringLiteral("Файл «%1» — база данных другой программы: в нём нет "
                                         "таблиц сменных отчетов.").arg(connection.fileName()));
    }
    if (!missingTables.isEmpty()) {
        throw incomplete(connection.fileName(), QStringLiteral("таблицы"), QStringLiteral("таблиц"),
                         missingTables);
    }
    if (!missingColumns.isEmpty()) {
        throw incomplete(connection.fileName(), QStringLiteral("столбца"),
                         QStringLiteral("столбцов"), missingColumns);
    }
}

} // namespace

void checkStationDatabase(Connection &connection)
{
    checkTables(connection);
}

QString newerVersionNotice(Connection &connection)
{
    Query adoq(&connection);
    const int version = SchemaUpgrade(connection, adoq).schemaVersion();
    // A file at this program's version or an older one gives an empty string, so callers show
    // nothing.
    if (version <= SchemaUpgrade::currentVersion)
        return {};
    return QStringLiteral("База данных «%1» записана более новой версией программы: версия базы "
                          "%2, а эта программа знает версию %3. Файл открыт как есть, без "
                          "обновления. Установите новую версию программы, как только сможете.")
        .arg(connection.fileName(), QString::number(version),
             QString::number(SchemaUpgrade::currentVersion));
}
