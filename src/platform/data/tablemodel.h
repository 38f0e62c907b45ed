#pragma once

#include "datasetmodel.h"

#include <QPointer>

class Table;

// A table's rows for a grid and, while a row is being appended, that row after them: a new row
// is seen at once and is the current one. The row being appended or edited shows what has been
// set in it so far, as the fields bound to it do.
class TableModel : public DatasetModel
{
    Q_OBJECT

public:
    TableModel(Table *table, const QList<GridColumn> &columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int currentRow() const override;

protected:
    void datasetRowsReset() override;
    QVariant cellValue(int row, int column) const override;

private:
    void bufferChanged();
    bool editing() const;
    bool appending() const;
    int storedRows() const;

    QPointer<Table> m_table;
    bool m_newRowShown = false;
};
