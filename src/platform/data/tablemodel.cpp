/*
 * Adds to the dataset model a row after the stored ones for a table's append in progress, and
 * shows the row being appended or edited from the table's edit buffer. m_newRowShown records
 * whether views have been told of that extra row, so rowCount stays in step with the insert and
 * reset notices. bufferChanged moves the model between these states, and cellValue reads the
 * current row's cells through the table's field.
 */
#include "tablemodel.h"

#include "table.h"

TableModel::TableModel(Table *table, const QList<GridColumn> &columns, QObject *parent)
    : DatasetModel(table, columns, parent)
    , m_table(table)
    , m_newRowShown(appending())
{
    connect(table, &Table::bufferChanged, this, &TableModel::bufferChanged);
}

bool TableModel::editing() const
{
    return m_table && m_table->state() != Table::State::Browse;
}

bool TableModel::appending() const
{
    return m_table && m_table->state() == Table::State::Insert;
}

int TableModel::storedRows() const
{
    return DatasetModel::rowCount();
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    return DatasetModel::rowCount(parent) + (m_newRowShown && !parent.isValid() ? 1 : 0);
}

int TableModel::currentRow() const
{
    // The new row comes after the stored ones: with 5 stored rows it is row 5.
    return m_newRowShown ? storedRows() : DatasetModel::currentRow();
}

void TableModel::datasetRowsReset()
{
    beginResetModel();
    // The flag changes between begin and end, so views count rows after the reset with the new
    // value.
    m_newRowShown = appending();
    endResetModel();
}

void TableModel::bufferChanged()
{
    if (appending() && !m_newRowShown) {
        const int newRow = storedRows();
        // The flag changes inside the insert notice, so rowCount grows exactly when views expect
        // it.
        beginInsertRows({}, newRow, newRow);
        m_newRowShown = true;
        endInsertRows();
    } else if (!appending() && m_newRowShown) {
        // Started afresh rather than one row removed: a view would otherwise move its current
        // row off the removed one, and with it the table's cursor, which stays where it was.
        datasetRowsReset();
    }
    const int edited = currentRow();
    // Each buffer change repaints the whole current row, since any of its cells, lookups included,
    // may depend on the value just set.
    if (editing() && edited >= 0)
        emit dataChanged(index(edited, 0), index(edited, columnCount() - 1));
}

QVariant TableModel::cellValue(int row, int column) const
{
    if (!editing() || row != currentRow())
        return DatasetModel::cellValue(row, column);
    const QString name = gridColumns().at(column).field;
    // A grid column that the table lacks shows an empty cell.
    return m_table->hasField(name) ? m_table->field(name).value() : QVariant();
}
