/*
 * Presents a dataset's rows to Qt views as a flat, read-only table and turns each stored value
 * into text through displayValue. The model keeps no copy of the rows: rowCount and data ask the
 * dataset on each call, and each grid column is matched to a dataset column by its field name on
 * every read. The dataset's rowsReset signal restarts the model so that views drop what they hold.
 * The dataset is held through a QPointer, so once it is destroyed the model reports no rows and no
 * current row.
 */
#include "datasetmodel.h"

#include "dataset.h"
#include "money.h"

#include <QDateTime>
#include <QLocale>

QString displayValue(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // Money is a user type with no fixed QMetaType id, so it is tested before the switch. Under a
    // locale with a comma separator, 12.5 shows as 12,50.
    if (value.metaType() == QMetaType::fromType<Money>())
        return QLocale::system().toString(value.value<Money>().toDouble(), 'f', 2);
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A value at exactly midnight is taken as a bare date and shows dd.MM.yyyy alone. Any
        // other time adds hh:mm.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                         : dt.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

DatasetModel::DatasetModel(Dataset *dataset, const QList<GridColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
    , m_columns(columns)
{
    // The call goes through this, so a subclass's override of datasetRowsReset runs.
    connect(dataset, &Dataset::rowsReset, this, [this] { datasetRowsReset(); });
}

void DatasetModel::datasetRowsReset()
{
    beginResetModel();
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // Any valid parent gets zero rows, which keeps the model flat.
    return parent.isValid() || !m_dataset ? 0 : m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

int DatasetModel::currentRow() const
{
    return m_dataset ? m_dataset->recNo() : -1;
}

QVariant DatasetModel::cellValue(int row, int column) const
{
    // The field is looked up by name on each read, so a grid column whose field the dataset lacks
    // shows an empty cell rather than failing.
    const int datasetColumn = m_dataset->columnIndex(m_columns.at(column).field);
    return datasetColumn < 0 ? QVariant() : m_dataset->value(row, datasetColumn);
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // rowCount() is called virtually, so rows that a subclass adds after the dataset's rows pass
    // this check.
    if (!index.isValid() || !m_dataset || index.row() >= rowCount())
        return {};
    // The tooltip shows a value whole where its column, of the width the form gives it, cuts it.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return displayValue(cellValue(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole)
        return int(m_columns.at(index.column()).alignment);
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers come from the grid columns. Vertical headers and other roles fall
    // back to the base class.
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}
