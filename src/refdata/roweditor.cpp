/*
 * Keeps a set of widgets in step with the current row of one Table. Each bind stores a show
 * function that refreshes its widget from currentValue(). The user's edits go through setValue(),
 * which puts the row into edit, records the column as typed and calls showRow() to refresh every
 * binding. showRow() also runs on each cursor move. post() asks the BeforePost check and writes
 * the row, or cancels a new row nothing was typed into. Guarded grids call post() before a click
 * or a cursor key reaches them, and the event is swallowed when the write is refused.
 */
#include "roweditor.h"

#include "platform/data/table.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/wholecharacters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Keys are compared as one integer type, whatever type the database handed them in.
QVariant keyOf(const QVariant &value)
{
    // A null value stays null rather than becoming 0, so an empty column never matches a key of 0.
    return value.isNull() ? QVariant() : QVariant(value.toLongLong());
}

QVariant numberIn(const QLineEdit *field)
{
    return field->text().isEmpty() ? QVariant() : QVariant(field->text().toInt());
}

} // namespace

RowEditor::RowEditor(Table &table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
    // Every cursor move of the table refreshes all bound controls and their enabled state.
    connect(&table, &Dataset::afterScroll, this, &RowEditor::showRow);
    // While the rows are read again the cursor is not yet placed: only a closed table is shown
    // at once (empty); the others are shown when the cursor is placed.
    connect(&table, &Dataset::rowsReset, this, [this] {
        if (!m_table.isOpen())
            showRow();
    });
}

void RowEditor::bind(QWidget *control, std::function<void()> show, bool editing)
{
    m_bindings.append({control, std::move(show), editing});
    // A new control shows the current row at once, and an editing one is disabled when there is no
    // row to change.
    m_bindings.constLast().show();
    if (editing)
        control->setEnabled(rowEditable());
}

void RowEditor::bindText(QLineEdit *field, const QString &column, int maxLength)
{
    field->setMaxLength(maxLength);
    keepWholeCharacters(field);
    // textEdited fires only on the user's typing, not on setText, so showing a row never writes it
    // back.
    connect(field, &QLineEdit::textEdited, this,
            [this, column](const QString &text) { setValue(column, text); });
    bind(field, [this, field, column] {
        const QString text = currentValue(column).toString();
        // setValue() reshows every control after each keystroke; setting the same text again would
        // move the typing cursor to the end.
        if (field->text() != text)
            field->setText(text);
    });
}

void RowEditor::bindNumber(QLineEdit *field, const QString &column, int max)
{
    field->setValidator(new QIntValidator(0, max, field));
    connect(field, &QLineEdit::textEdited, this,
            [this, field, column] { setValue(column, numberIn(field)); });
    bind(field, [this, field, column] {
        const QVariant value = keyOf(currentValue(column));
        // "07" being typed stays as it is: only another number is shown anew.
        if (keyOf(numberIn(field)) != value)
            field->setText(value.isNull() ? QString() : value.toString());
    });
}

void RowEditor::bindCheck(QCheckBox *box, const QString &column)
{
    connect(box, &QCheckBox::clicked, this, [this, column](bool checked) { setValue(column, checked); });
    bind(box, [this, box, column] { box->setChecked(currentValue(column).toBool()); });
}

void RowEditor::bindLookup(QComboBox *list, Table &lookup, const QString &keyColumn,
                           const QString &textColumn, const QString &column)
{
    const auto select = [this, list, column] {
        // When the key is null or not in the list, findData gives -1 and no item is selected.
        list->setCurrentIndex(list->findData(keyOf(currentValue(column))));
    };
    // The lookup table is captured by reference and must outlive the combo box, whose life bounds
    // the connection.
    const auto fill = [list, &lookup, keyColumn, textColumn, select] {
        list->clear();
        if (lookup.isOpen()) {
            const int key = lookup.columnIndex(keyColumn);
            const int text = lookup.columnIndex(textColumn);
            for (int row = 0; row < lookup.recordCount(); ++row)
                list->addItem(lookup.value(row, text).toString(), keyOf(lookup.value(row, key)));
        }
        select();
    };
    connect(&lookup, &Dataset::rowsReset, list, fill);
    connect(list, &QComboBox::activated, this,
            [this, list, column](int index) { setValue(column, list->itemData(index)); });
    fill();
    bind(list, select);
}

void RowEditor::bindShown(QLineEdit *field, const QString &column)
{
    // Bound with editing off, so this field is never disabled with the other controls.
    field->setReadOnly(true);
    bind(field, [this, field, column] {
        field->setText(currentValue(column).toString());
    }, false);
}

void RowEditor::guardGrid(DataGrid *grid)
{
    m_grids.append(grid);
    // Keys reach the grid itself, but mouse presses reach the viewports, so all three are watched.
    for (QObject *target : {static_cast<QObject *>(grid), static_cast<QObject *>(grid->viewport()),
                            static_cast<QObject *>(grid->verticalHeader()->viewport())})
        target->installEventFilter(this);
}

bool RowEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The event passes on unless it leaves the row and the write is refused; the grid then stays
    // where it is.
    return leavesRow(watched, event) && !post();
}

// A click into a guarded grid's rows or a key that moves its cursor.
bool RowEditor::leavesRow(const QObject *watched, const QEvent *event) const
{
    for (const QPointer<DataGrid> &grid : m_grids) {
        // A destroyed grid leaves a null pointer and is skipped.
        if (!grid)
            continue;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched == grid->viewport() || watched == grid->verticalHeader()->viewport())
                return true;
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<const QKeyEvent *>(event)->key();
            // Tab and Backtab move the focus out of the grid, not its cursor, so they do not write
            // the row.
            if (watched == grid && key != Qt::Key_Tab && key != Qt::Key_Backtab)
                return true;
            break;
        }
        default:
            break;
        }
    }
    return false;
}

bool RowEditor::rowEditable() const
{
    // In edit or insert there is always a row; in browse only when the cursor is on one (recNo of
    // at least 0).
    return m_table.state() != Table::State::Browse || m_table.recNo() >= 0;
}

bool RowEditor::hasChanges() const
{
    return m_table.state() != Table::State::Browse;
}

QVariant RowEditor::currentValue(const QString &column) const
{
    // With no table or no row, the controls show an empty value.
    if (!m_table.isOpen() || !rowEditable())
        return {};
    return m_table.field(column).value();
}

void RowEditor::setValue(const QString &column, const QVariant &value)
{
    if (!rowEditable())
        return;
    if (!hasChanges())
        m_table.edit();
    m_table.setValue(column, value);
    // Records the typed column so that post() can tell a new row that was really filled.
    m_typedColumns.insert(column);
    showRow();
}

bool RowEditor::append(const QHash<QString, QVariant> &defaults)
{
    if (!post())
        return false;
    m_typedColumns.clear();
    m_table.append();
    // Defaults bypass setValue(), so they do not count as typed and a new row holding only
    // defaults is dropped on post().
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_table.setValue(it.key(), it.value());
    showRow();
    return true;
}

bool RowEditor::isUntypedNewRow() const
{
    if (m_table.state() != Table::State::Insert)
        return false;
    for (const QString &column : m_typedColumns) {
        const QVariant value = m_table.field(column).value();
        const bool empty = value.isNull()
                           || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
        if (!empty)
            return false;
    }
    return true;
}

bool RowEditor::post()
{
    if (!hasChanges())
        return true;
    if (isUntypedNewRow()) {
        cancel();
        return true;
    }
    if (m_beforePost) {
        const QString refusal = m_beforePost();
        // On refusal the row stays in edit with its values, so the user can correct it.
        if (!refusal.isEmpty()) {
            showMessage(refusal);
            return false;
        }
    }
    m_table.post();
    m_typedColumns.clear();
    // Posting reads the rows again; moving onto the written row shows it everywhere.
    m_table.moveTo(m_table.recNo());
    return true;
}

void RowEditor::cancel()
{
    m_table.cancel();
    m_typedColumns.clear();
    showRow();
}

void RowEditor::showRow()
{
    const bool editable = rowEditable();
    for (const Binding &binding : std::as_const(m_bindings)) {
        // A bound control that has been destroyed is skipped, not dereferenced.
        if (!binding.control)
            continue;
        binding.show();
        if (binding.editing)
            binding.control->setEnabled(editable);
    }
    emit rowShown();
}
