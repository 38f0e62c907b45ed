/*
 * Reads one table into the Dataset, either whole or a page at a time, and writes single rows
 * through an edit buffer. On each opening execSelect reads the schema again, builds the SELECT
 * from the wanted columns, the lookup subqueries and the sort, and remembers the key of the row to
 * return to; rowAfterRefresh then finds that row by its key. append and edit take the state out of
 * Browse and fill m_buffer, and setValue converts each value into it. post turns the buffer into
 * an INSERT or an UPDATE and then refreshes, while cancel drops the buffer. Names are passed
 * through quotedIdentifier, and values are bound as parameters.
 */
#include "table.h"

#include "connection.h"
#include "errors.h"

#include <QSqlQuery>

Table::Table(Connection *connection, const QString &tableName, QObject *parent)
    : Dataset(connection, parent)
    , m_tableName(tableName)
{
}

void Table::setColumns(const QStringList &columns)
{
    // Wanted columns, lookups and the sort column are checked against the schema only when the
    // statement is built. A wrong name therefore fails at the next opening, not here.
    m_columnsWanted = columns;
}

void Table::addLookupColumn(const LookupColumn &lookup)
{
    m_lookups.append(lookup);
}

void Table::setSort(const QString &column, TextOrder order)
{
    m_sort = column;
    m_sortOrder = order;
}

void Table::readSchema()
{
    m_declaredTypes = connection()->declaredTypes(m_tableName);
    // An empty map of declared types is taken to mean the table does not exist.
    if (m_declaredTypes.isEmpty())
        throw DbError(QStringLiteral("В базе данных нет таблицы %1").arg(m_tableName));
    m_keyColumn.clear();
    QSqlQuery query(connection()->database());
    // pk numbers the primary-key columns from 1, so this reads the first key column. A table
    // without a key leaves m_keyColumn empty, and rowid is used instead.
    runStatement(query, QStringLiteral("SELECT name FROM pragma_table_info(:t) WHERE pk = 1"),
                 {{QStringLiteral("t"), m_tableName}});
    if (query.next())
        m_keyColumn = query.value(0).toString();
}

QString Table::keyColumnName() const
{
    return m_keyColumn.isEmpty() ? QStringLiteral("rowid") : m_keyColumn;
}

void Table::execSelect(QSqlQuery &query)
{
    // The row to return to is taken before anything is read again: the row just posted if there is
    // one, else the current row. Clearing m_postedKey makes it count for this refresh only.
    m_refreshKey = m_postedKey.isNull() ? currentKey() : m_postedKey;
    m_postedKey.clear();
    readSchema();
    // Paging relies on key order, because rowOfKey counts the keys below a key to find its row.
    // Another sort cannot be paged.
    if (isWindowed() && !m_sort.isEmpty())
        throw DbError(QStringLiteral("Таблица %1 читается страницами только в порядке ключа").arg(m_tableName));
    // Kept so that execPage can add its limits to the same statement for later pages.
    m_select = selectStatement();
    if (isWindowed())
        execPage(query, 0);
    else
        runStatement(query, m_select, {});
}

void Table::execPage(QSqlQuery &query, int offset)
{
    // With a page size of 100, offset 200 reads rows 200 to 299 in key order.
    runStatement(query, m_select + QStringLiteral(" LIMIT :limit OFFSET :offset"),
                 {{QStringLiteral("limit"), pageSize}, {QStringLiteral("offset"), offset}});
}

int Table::execCount()
{
    QSqlQuery query(connection()->database());
    runStatement(query, QStringLiteral("SELECT count(*) FROM %1").arg(quotedIdentifier(m_tableName)), {});
    return query.next() ? query.value(0).toInt() : 0;
}

QString Table::selectStatement() const
{
    QStringList select;
    // A table without a declared key is keyed by its rowid, which the rows carry so that a
    // row can be kept across a refresh and changed.
    if (m_keyColumn.isEmpty())
        select << QStringLiteral("t.rowid AS rowid");
    if (m_columnsWanted.isEmpty()) {
        select << QStringLiteral("t.*");
    } else {
        for (const QString &column : std::as_const(m_columnsWanted)) {
            // Names are matched case-insensitively through the lower-cased schema map but written
            // into the SQL as given.
            if (!m_declaredTypes.contains(column.toLower()))
                throw DbError(QStringLiteral("В таблице %1 нет поля %2").arg(m_tableName, column));
            select << QStringLiteral("t.") + quotedIdentifier(column);
        }
    }
    for (const LookupColumn &lookup : std::as_const(m_lookups)) {
        if (!connection()->columnExists(lookup.lookupTable, lookup.resultColumn)
            || !connection()->columnExists(lookup.lookupTable, lookup.lookupKey)
            || !m_declaredTypes.contains(lookup.localKey.toLower()))
            throw DbError(QStringLiteral("Поле подстановки «%1» задано неверно").arg(lookup.name));
        // A correlated subquery keeps exactly one result row per table row even when the lookup
        // key repeats. LIMIT 1 takes one of the matches, and no match gives NULL.
        select << QStringLiteral("(SELECT l.%1 FROM %2 l WHERE l.%3 = t.%4 LIMIT 1) AS %5")
                      .arg(quotedIdentifier(lookup.resultColumn), quotedIdentifier(lookup.lookupTable),
                           quotedIdentifier(lookup.lookupKey), quotedIdentifier(lookup.localKey),
                           quotedIdentifier(lookup.name));
    }
    // The key always closes the ORDER BY, so rows with equal sort values keep a fixed order: a
    // sort by Name orders by Name first, then by the key.
    QString order = QStringLiteral("t.") + quotedIdentifier(keyColumnName());
    if (!m_sort.isEmpty()) {
        if (!m_declaredTypes.contains(m_sort.toLower()))
            throw DbError(QStringLiteral("В таблице %1 нет поля %2").arg(m_tableName, m_sort));
        const QString collation = m_sortOrder == TextOrder::Alphabetic
            ? QStringLiteral(" COLLATE %1").arg(QLatin1String(alphabeticCollation))
            : QString();
        order.prepend(QStringLiteral("t.%1%2, ").arg(quotedIdentifier(m_sort), collation));
    }
    return QStringLiteral("SELECT %1 FROM %2 t ORDER BY %3")
        .arg(select.join(QStringLiteral(", ")), quotedIdentifier(m_tableName), order);
}

QVariant Table::currentKey() const
{
    const int column = columnIndex(keyColumnName());
    // The key is null when there is no current row or when the key column is not among the columns
    // read.
    return column >= 0 && recNo() >= 0 ? value(recNo(), column) : QVariant();
}

int Table::rowOfKey(const QVariant &key) const
{
    const int column = columnIndex(keyColumnName());
    if (column < 0 || key.isNull())
        return -1;
    if (isWindowed()) {
        // In key order the row of a key is the number of keys before it.
        QSqlQuery query(connection()->database());
        runStatement(query, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 < :key")
                                .arg(quotedIdentifier(m_tableName), quotedIdentifier(keyColumnName())),
                     {{QStringLiteral("key"), key}});
        const int row = query.next() ? query.value(0).toInt() : -1;
        // The counted position is accepted only if the row there holds this key. A key absent from
        // the table lands on another key's row or past the end, which gives -1.
        return row >= 0 && row < recordCount() && value(row, column) == key ? row : -1;
    }
    // Rows that are read whole are searched one by one and compared as QVariants.
    for (int row = 0; row < recordCount(); ++row)
        if (value(row, column) == key)
            return row;
    return -1;
}

int Table::rowAfterRefresh(int previousRow)
{
    const int row = rowOfKey(m_refreshKey);
    // When the remembered row is gone, the cursor keeps its previous row number.
    return row >= 0 ? row : previousRow;
}

bool Table::locate(const QVariant &key)
{
    const int row = rowOfKey(key);
    if (row < 0)
        return false;
    moveTo(row);
    return true;
}

void Table::requireBrowse() const
{
    // Starting a second append or edit would silently drop the open buffer, so it is refused.
    if (m_state != State::Browse)
        throw DbError(QStringLiteral("Таблица %1 уже редактируется").arg(m_tableName));
}

void Table::append()
{
    requireBrowse();
    // An append on an unopened table opens it first, so that the schema used by setValue is known.
    if (!isOpen())
        open();
    // Columns left unset stay out of the INSERT and take the table's defaults.
    m_buffer.clear();
    m_state = State::Insert;
    emit bufferChanged();
    // The cursor has not moved, but bound controls re-read their fields, which now come from the
    // empty buffer.
    emit afterScroll();
}

void Table::edit()
{
    requireBrowse();
    if (recNo() < 0)
        throw DbError(QStringLiteral("В таблице %1 нет строки для изменения").arg(m_tableName));
    m_buffer.clear();
    // Only the table's own declared columns go into the buffer, under lower-case names as setValue
    // and post expect. A rowid or looked-up column is left out.
    for (int column = 0; column < columnCount(); ++column)
        if (m_declaredTypes.contains(columnName(column).toLower()))
            m_buffer.insert(columnName(column).toLower(), value(recNo(), column));
    m_state = State::Edit;
    emit bufferChanged();
}

void Table::setValue(const QString &column, const QVariant &value)
{
    if (m_state == State::Browse)
        throw DbError(QStringLiteral("Таблица %1 не в режиме редактирования").arg(m_tableName));
    const QString key = column.toLower();
    const auto type = m_declaredTypes.constFind(key);
    if (type == m_declaredTypes.constEnd())
        throw DbError(QStringLiteral("В таблице %1 нет поля %2").arg(m_tableName, column));
    // The value is converted by the kind derived from the column's declared type before it enters
    // the buffer.
    m_buffer.insert(key, coerceToKind(value, columnKindOf(type.value())));
    emit bufferChanged();
}

Field Table::field(const QString &name) const
{
    if (m_state == State::Browse)
        return Dataset::field(name);
    const QString key = name.toLower();
    const auto type = m_declaredTypes.constFind(key);
    // A column not yet set during an append reads as an invalid QVariant.
    if (type != m_declaredTypes.constEnd())
        return Field(name, m_buffer.value(key), columnKindOf(type.value()));
    for (const LookupColumn &lookup : m_lookups) {
        if (lookup.name.compare(name, Qt::CaseInsensitive) == 0) {
            const int column = columnIndex(name);
            const ColumnKind kind = column >= 0 ? columnKind(column) : ColumnKind::Other;
            // The looked-up value follows the key now in the buffer, so changing the local key
            // changes what it shows before posting. Its kind comes from the column read, and is
            // Other when the rows lack it.
            return Field(name, fromStorage(lookedUpInBuffer(lookup), kind), kind);
        }
    }
    return Dataset::field(name);
}

QVariant Table::lookedUpInBuffer(const LookupColumn &lookup) const
{
    const QVariant key = m_buffer.value(lookup.localKey.toLower());
    // A null key gives null without a query.
    if (key.isNull())
        return {};
    QSqlQuery query(connection()->database());
    runStatement(query, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :key LIMIT 1")
                            .arg(quotedIdentifier(lookup.resultColumn), quotedIdentifier(lookup.lookupTable),
                                 quotedIdentifier(lookup.lookupKey)),
                 {{QStringLiteral("key"), key}});
    return query.next() ? query.value(0) : QVariant();
}

void Table::post()
{
    if (m_state == State::Browse)
        return;
    QStringList columns;
    QHash<QString, QVariant> params;
    const QString keyName = keyColumnName().toLower();
    for (auto it = m_buffer.cbegin(); it != m_buffer.cend(); ++it) {
        // The key column is never written: an INSERT leaves it to the database, and an UPDATE
        // finds the row by its old key. Parameters are numbered p0, p1 and so on in buffer order,
        // so column names and values line up.
        if (it.key() == keyName)
            continue;
        const QString param = QStringLiteral("p%1").arg(columns.size());
        columns << it.key();
        params.insert(param, it.value());
    }
    QSqlQuery query(connection()->database());
    if (m_state == State::Insert) {
        QStringList names, values;
        for (int i = 0; i < columns.size(); ++i) {
            names << quotedIdentifier(columns.at(i));
            values << QStringLiteral(":p%1").arg(i);
        }
        // With nothing set, DEFAULT VALUES still inserts a row.
        const QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedIdentifier(m_tableName))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quotedIdentifier(m_tableName), names.join(u','), values.join(u','));
        runStatement(query, sql, params);
        // The new row's id is kept so that the refresh can move to it.
        m_postedKey = query.lastInsertId();
    } else {
        QStringList assignments;
        for (int i = 0; i < columns.size(); ++i)
            assignments << QStringLiteral("%1 = :p%2").arg(quotedIdentifier(columns.at(i)), QString::number(i));
        // An edit that changed no column writes nothing but still refreshes and returns to the
        // same row.
        m_postedKey = currentKey();
        params.insert(QStringLiteral("key"), m_postedKey);
        if (!assignments.isEmpty())
            runStatement(query, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :key")
                                    .arg(quotedIdentifier(m_tableName), assignments.join(u','),
                                         quotedIdentifier(keyColumnName())),
                         params);
    }
    // The state is back to Browse before the refresh, so fields read during and after it come from
    // the table, not from the old buffer.
    m_state = State::Browse;
    m_buffer.clear();
    refresh();
    emit bufferChanged();
}

void Table::cancel()
{
    if (m_state == State::Browse)
        return;
    // No refresh is needed: the stored rows are unchanged, and only the buffer is dropped.
    m_state = State::Browse;
    m_buffer.clear();
    emit bufferChanged();
}
