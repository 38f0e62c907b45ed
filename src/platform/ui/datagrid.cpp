/*
 * Shows a Dataset through a DatasetModel as a read-only grid of whole rows. It keeps the grid's
 * current row and the dataset's position in step both ways, and m_following stops each side's
 * update from echoing back through the other's signal.
 */
#include "datagrid.h"

#include "platform/data/dataset.h"

#include <QHeaderView>

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setHighlightSections(false);
}

void DataGrid::setDataset(Dataset *dataset, const QList<GridColumn> &columns)
{
    setDatasetModel(new DatasetModel(dataset, columns, this));
}

void DataGrid::setDatasetModel(DatasetModel *model)
{
    if (m_dataset)
        m_dataset->disconnect(this);
    // The grid owns its model: a replaced one is deleted, and the new one is parented to the grid
    // below.
    if (m_model != model)
        delete m_model;
    Dataset *dataset = model->dataset();
    const QList<GridColumn> &columns = model->gridColumns();
    m_dataset = dataset;
    m_model = model;
    m_model->setParent(this);
    setModel(m_model);
    const int charWidth = fontMetrics().averageCharWidth();
    // Widths are given in characters: 10 characters at an average of 7 px make 82 px.
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns.at(i).widthChars * charWidth + 12);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { rowChosen(current); });
    connect(dataset, &Dataset::afterScroll, this, &DataGrid::showCurrentRow);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::showCurrentRow);
    showCurrentRow();
}

void DataGrid::showCurrentRow()
{
    if (!m_dataset || m_model->currentRow() < 0 || m_following)
        return;
    // qMax keeps column 0 when the grid has no current index, whose column is −1.
    const QModelIndex index = m_model->index(m_model->currentRow(), qMax(0, currentIndex().column()));
    if (index.row() == currentIndex().row())
        return;
    m_following = true;
    setCurrentIndex(index);
    scrollTo(index);
    m_following = false;
}

void DataGrid::rowChosen(const QModelIndex &current)
{
    if (m_following || !m_dataset || !current.isValid() || current.row() == m_model->currentRow())
        return;
    m_following = true;
    // The guard makes the showCurrentRow triggered by the dataset's afterScroll return at once.
    m_dataset->moveTo(current.row());
    m_following = false;
}
