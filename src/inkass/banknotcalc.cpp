/*
 * A modal banknote calculator with one row per nominal in the scratch table xxxBnkCalc. For each
 * nominal the user types a count text of digits joined by "+", which is stored with its number of
 * notes and their sum. A confirmed text goes from the editor through the model's setData to
 * queueCount, which posts an event. MyEvent then writes the queued texts, but only when no editor
 * is open. load copies a bag's count texts from inkasskvit into the rows in one transaction.
 * Button1Click finishes the edit, writes the queue, stores the texts back into that bag and
 * closes.
 */
#include "banknotcalc.h"

#include "notecount.h"

#include "db/datamodule.h"

#include "platform/data/datasetmodel.h"
#include "platform/data/errors.h"
#include "platform/ui/screenplace.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <optional>

namespace {

constexpr QSize clientSize(486, 303);
constexpr int bagBoxIndent = 6;
constexpr int maxCountLength = 255;

const QString nominalColumn = QStringLiteral("Nominal");
const QString countColumnName = QStringLiteral("NominalStr");
const QString numberColumn = QStringLiteral("NominalNumber");
const QString sumColumn = QStringLiteral("NominalSumma");
const QString keyColumn = QStringLiteral("idNominal");

// Column positions in the grid; they must match the order of the column list in buildGrid.
enum GridColumnIndex { NominalCol, CountCol, NumberCol, SumCol };

// For example, "12+3" with "3" selected gives "12+". Inserting replaces the selection, so the
// running count is taken from the text that will remain.
QString withoutSelection(const QLineEdit *edit)
{
    if (!edit->hasSelectedText())
        return edit->text();
    const int start = edit->selectionStart();
    return edit->text().left(start) + edit->text().mid(start + edit->selectedText().size());
}

} // namespace

namespace banknotcalc {

// The scratch rows for the grid: only the count text is edited. A committed text goes to the
// window, which writes the row outside the grid's own handlers. While a count is being typed
// the row shows the notes counted so far.
class CountModel : public DatasetModel
{
public:
    using CountCommitted = std::function<void(qint32 idNominal, const QString &text)>;

    CountModel(Dataset *rows, const QList<GridColumn> &columns, CountCommitted committed,
               QObject *parent)
        : DatasetModel(rows, columns, parent)
        , m_committed(std::move(committed))
    {
        // A reset re-reads the rows, so the remembered row may no longer be the one being typed
        // in; the running count is dropped.
        connect(this, &QAbstractItemModel::modelReset, this, [this] { m_running.reset(); });
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags base = DatasetModel::flags(index);
        return index.column() == CountCol ? base | Qt::ItemIsEditable : base;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The editor opens with the stored count text, so typing continues after it.
        if (role == Qt::EditRole && index.column() == CountCol)
            return DatasetModel::data(index, Qt::DisplayRole);
        // Only the number and sum of the running row are replaced. For example, 15 notes in a row
        // of nominal 100 show 15 and 1500 until the count is cleared.
        if (role == Qt::DisplayRole && m_running && m_running->row == index.row()) {
            if (index.column() == NumberCol)
                return QString::number(m_running->notes);
            if (index.column() == SumCol)
                return QString::number(m_running->notes * value(index.row(), nominalColumn).toLongLong());
        }
        return DatasetModel::data(index, role);
    }

    bool setData(const QModelIndex &index, const QVariant &text, int role) override
    {
        if (role != Qt::EditRole || index.column() != CountCol)
            return false;
        // Nothing is written here: the key and text go to the callback and true is returned. The
        // row changes later, when the window writes the queued count.
        m_committed(value(index.row(), keyColumn).toInt(), text.toString());
        return true;
    }

    void setRunningCount(int row, qint64 notes)
    {
        m_running = Running{row, notes};
        emit dataChanged(index(row, NumberCol), index(row, SumCol));
    }

    void clearRunningCount()
    {
        // Does nothing when no count is running, so the closeEditor handler can call it every
        // time.
        if (!m_running)
            return;
        const int row = m_running->row;
        m_running.reset();
        emit dataChanged(index(row, NumberCol), index(row, SumCol));
    }

private:
    struct Running
    {
        int row;
        qint64 notes;
    };

    QVariant value(int row, const QString &column) const
    {
        return dataset()->value(row, dataset()->columnIndex(column));
    }

    CountCommitted m_committed;
    std::optional<Running> m_running;
};

// Edits a count: digits and "+" only, so that no pasted text can reach a row.
class CountDelegate : public QStyledItemDelegate
{
public:
    CountDelegate(QObject *keyFilter, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_keyFilter(keyFilter)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("countEditor"));
        editor->setMaxLength(maxCountLength);
        // The validator rejects any text with other characters, pasted text included; the length
        // is capped at maxCountLength.
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+]*")), editor));
        editor->installEventFilter(m_keyFilter);
        // Kept so the window can tell whether a count is being typed. The QPointer also turns null
        // if the editor is deleted some other way.
        m_editor = editor;
        return editor;
    }

    // The editor of the count being typed; none once it is closed.
    QLineEdit *editor() const { return m_editor; }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (editor == m_editor)
            m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // Takes the count being typed as if it had been confirmed with Enter.
    void finishEditing()
    {
        if (!m_editor)
            return;
        // Copied first, because closeEditor leads to destroyEditor, which clears m_editor.
        // commitData comes first, so the text reaches setData before the editor goes.
        QWidget *editor = m_editor;
        emit commitData(editor);
        emit closeEditor(editor);
    }

private:
    QObject *m_keyFilter;
    mutable QPointer<QLineEdit> m_editor;
};

} // namespace banknotcalc

using banknotcalc::CountDelegate;
using banknotcalc::CountModel;

// The scratch table is opened through the ADOConAZSKAS connection.
TfBanknotCalc::TfBanknotCalc(TfDM *dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dm(dm)
    , tabxxxBnkCalc(&dm->ADOConAZSKAS, QStringLiteral("xxxBnkCalc"))
{
    setObjectName(QStringLiteral("fBanknotCalc"));
    setWindowTitle(QStringLiteral("Калькулятор банкнот"));
    setModal(true);
    setFixedSize(clientSize);
    buildForm();
}

TfBanknotCalc::~TfBanknotCalc() = default;

void TfBanknotCalc::buildForm()
{
    buildGrid();
    // The fields are read-only and take no focus: they only mirror the current row and the total,
    // and keys stay with the grid.
    const auto addField = [this](const char *name, const QRect &geometry, Qt::Alignment alignment) {
        auto field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setGeometry(geometry);
        field->setAlignment(alignment);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        return field;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    dbeNominal = addField("dbeNominal", QRect(8, 224, 64, 24), right);
    dbeNominalStr = addField("dbeNominalStr", QRect(76, 224, 250, 24), Qt::AlignLeft | Qt::AlignVCenter);
    dbeNominalNumber = addField("dbeNominalNumber", QRect(330, 224, 56, 24), right);
    dbeNominalSumma = addField("dbeNominalSumma", QRect(390, 224, 88, 24), right);
    dbeNominalSummAll = addField("dbeNominalSummAll", QRect(358, 264, 120, 28), right);
    QFont totalFont = dbeNominalSummAll->font();
    totalFont.setBold(true);
    dbeNominalSummAll->setFont(totalFont);

    Button1 = new QPushButton(QStringLiteral("записать"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 264, 100, 28);
    // Enter confirms a count in the grid; it must never store and close the window.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfBanknotCalc::Button1Click);
}

void TfBanknotCalc::buildGrid()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QList<GridColumn> columns{
        {nominalColumn, QStringLiteral("Номинал"), 9, right},
        {countColumnName, QStringLiteral("Построчно введите к-во номиналов через Enter"), 30},
        {numberColumn, QStringLiteral("К-во"), 5, right},
        {sumColumn, QStringLiteral("СУММА"), 10, right}};
    m_model = new CountModel(&tabxxxBnkCalc, columns,
                             [this](qint32 idNominal, const QString &text) { queueCount(idNominal, text); },
                             this);
    // The dialog itself is the key filter that every count editor gets.
    m_delegate = new CountDelegate(this, this);

    dbgBankCalc = new QTableView(this);
    dbgBankCalc->setObjectName(QStringLiteral("dbgBankCalc"));
    dbgBankCalc->setGeometry(8, 8, 470, 208);
    dbgBankCalc->setModel(m_model);
    dbgBankCalc->setItemDelegate(m_delegate);
    dbgBankCalc->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgBankCalc->setSelectionMode(QAbstractItemView::SingleSelection);
    // With AnyKeyPressed, a digit typed on the grid opens the editor and goes into it.
    dbgBankCalc->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                 | QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    dbgBankCalc->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    dbgBankCalc->verticalHeader()->setFixedWidth(12);
    QHeaderView *header = dbgBankCalc->horizontalHeader();
    header->setHighlightSections(false);
    // Two lines of heading, so that the count column's instruction is read whole.
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setFixedHeight(2 * fontMetrics().height() + 8);
    const int charWidth = fontMetrics().averageCharWidth();
    for (int i = 0; i < columns.size(); ++i)
        dbgBankCalc->setColumnWidth(i, columns.at(i).widthChars * charWidth + 12);
    // The count column takes the rest of the width.
    header->setSectionResizeMode(CountCol, QHeaderView::Stretch);
    // The grid's own key presses go to eventFilter as well.
    dbgBankCalc->installEventFilter(this);

    // Any change to the current cell, a reset or changed data, including a running count,
    // refreshes the read-only fields.
    connect(dbgBankCalc->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfBanknotCalc::showCurrentRow);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TfBanknotCalc::showCurrentRow);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TfBanknotCalc::showCurrentRow);
    // A count confirmed while another was typed waits until no cell is being edited.
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, [this] {
        // Closing the editor, confirmed or not, drops the running count, so the row shows its
        // stored number and sum again.
        m_model->clearRunningCount();
        if (!m_pendingCounts.isEmpty())
            QCoreApplication::postEvent(this, new QEvent(myEventType));
    });
}

void TfBanknotCalc::load(qint32 idInkassKvit)
{
    // Counts typed for the previous bag must not land on this one.
    m_pendingCounts.clear();
    // The bag id is zeroed first, so if the reading or writing below throws, Button1Click stores
    // nothing into any bag. For id 0 the rows are left as they are.
    m_idInkassKvit = 0;
    if (idInkassKvit == 0)
        return;
    readRows();

    // Every count is read and checked before the first row changes: a bag is loaded whole or
    // not at all.
    struct Count
    {
        qint32 idNominal;
        QString text;
        qint64 notes;
    };
    QList<Count> counts;
    Query &adoq = m_dm->adoq;
    for (tabxxxBnkCalc.first(); !tabxxxBnkCalc.eof(); tabxxxBnkCalc.next()) {
        // One select per nominal row, reading the bag's count column for that nominal into "str".
        const QString column = countColumn(tabxxxBnkCalc.field(nominalColumn).asInteger());
        adoq.setSql(QStringLiteral("select ") + column
                    + QStringLiteral(" as str from inkasskvit where idinkassKvit = :idinkassKvit"));
        adoq.clearParams();
        adoq.setParam(QStringLiteral("idinkassKvit"), idInkassKvit);
        adoq.open();
        const bool found = !adoq.isEmpty();
        const QString text = adoq.field(QStringLiteral("str")).asString();
        adoq.close();
        // A missing bag throws here, before any row has been changed.
        if (!found)
            throw DbError(QStringLiteral("Нет сумки с ключом %1").arg(idInkassKvit));
        counts.append({tabxxxBnkCalc.field(keyColumn).asInteger(), text, plusSum(text)});
    }

    try {
        // All rows are written in one transaction. On any failure the rows are refreshed from the
        // database and the exception goes on.
        Transaction transaction(m_dm->ADOConAZSKAS);
        for (const Count &count : std::as_const(counts))
            writeRow(count.idNominal, count.text, count.notes);
        transaction.commit();
    } catch (...) {
        tabxxxBnkCalc.refresh();
        throw;
    }
    // The bag id is kept only after the commit succeeded.
    m_idInkassKvit = idInkassKvit;
    tabxxxBnkCalc.first();
    tabxxxBnkCalcAfterPost();
}

void TfBanknotCalc::readRows()
{
    if (tabxxxBnkCalc.isOpen())
        tabxxxBnkCalc.refresh();
    else
        tabxxxBnkCalc.open();
}

QString TfBanknotCalc::countColumn(qint32 nominal) const
{
    // For example, nominal 500 gives "KRub500", which goes through the connection's checkedColumn
    // for the InkassKvit table.
    return m_dm->ADOConAZSKAS.checkedColumn(QStringLiteral("InkassKvit"),
                                            QStringLiteral("KRub") + QString::number(nominal));
}

void TfBanknotCalc::placeUnderBagBox(const QWidget *bagBox)
{
    // Puts the dialog's top-left at the bag box's bottom-left in screen coordinates, 6 pixels to
    // the right, then keeps it on screen.
    const QPoint bottomLeft = bagBox->mapToGlobal(QPoint(0, bagBox->height()));
    move(bottomLeft.x() + bagBoxIndent, bottomLeft.y());
    keepOnScreen(this);
}

void TfBanknotCalc::placeUnderButton(const QWidget *button)
{
    // Only the vertical position changes, to just below the button.
    move(x(), button->mapToGlobal(QPoint(0, button->height())).y());
    keepOnScreen(this);
}

// Plain enough for the bag's sum field to take as typed: no thousands separators.
QString TfBanknotCalc::totalText() const
{
    // For example, 1500.00 becomes "1500,00" when the system decimal point is a comma.
    return m_total.toString(2).replace(u'.', QLocale::system().decimalPoint());
}

void TfBanknotCalc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system; only a show by the program re-reads the
    // rows and moves to the count cell.
    if (!event->spontaneous())
        FormActivate();
}

void TfBanknotCalc::FormActivate()
{
    readRows();
    tabxxxBnkCalcAfterPost();
    const QModelIndex current = dbgBankCalc->currentIndex();
    // Keeps the current row, or row 0 if there is none, and always moves to the count column.
    dbgBankCalc->setCurrentIndex(m_model->index(current.isValid() ? current.row() : 0, CountCol));
    dbgBankCalc->setFocus();
}

bool TfBanknotCalc::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the grid or on the open editor are handled here; everything else goes to
    // the base class.
    if (event->type() == QEvent::KeyPress
        && (watched == dbgBankCalc || watched == m_delegate->editor()))
        return dbgBankCalcKeyPress(watched, static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

// True when the key is consumed. Keys reach the grid first and, once a count is being typed,
// its editor: only digits, Backspace, and blank or "+" (both joining two counts) go in.
bool TfBanknotCalc::dbgBankCalcKeyPress(QObject *watched, const QKeyEvent *event)
{
    QLineEdit *editor = m_delegate->editor();
    const bool inEditor = editor && watched == editor;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // While a count is open Enter confirms it (the grid commits it, also when the key comes
        // on from the editor to the grid); otherwise it opens the count cell for typing.
        if (editor || dbgBankCalc->currentIndex().column() != CountCol)
            return false;
        dbgBankCalc->edit(dbgBankCalc->currentIndex());
        return true;
    }
    const QString text = event->text();
    // Keys with no single printable character, such as arrows, Backspace and Escape, pass on
    // unchanged.
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    const QChar typed = text.at(0);
    if (isCountDigit(typed))
        return false;
    // Any other printable character is swallowed.
    if (typed != u' ' && typed != u'+')
        return true;
    if (!inEditor)
        return false; // the grid opens the editor and hands the key on to it
    // The running count is shown before "+" is inserted, so it covers the text typed so far; a
    // blank is stored as "+".
    showRunningCount(editor);
    editor->insert(QStringLiteral("+"));
    return true;
}

void TfBanknotCalc::showRunningCount(const QLineEdit *editor)
{
    m_model->setRunningCount(dbgBankCalc->currentIndex().row(), plusSum(withoutSelection(editor)));
}

void TfBanknotCalc::queueCount(qint32 idNominal, const QString &text)
{
    // A later count for the same nominal replaces an earlier unwritten one. The write is posted,
    // so it happens after the delegate's commit is done.
    m_pendingCounts.insert(idNominal, text);
    QCoreApplication::postEvent(this, new QEvent(myEventType));
}

bool TfBanknotCalc::event(QEvent *event)
{
    if (event->type() != myEventType)
        return QDialog::event(event);
    MyEvent();
    return true;
}

// Writes the counts confirmed in the grid to their rows. Writing re-reads the rows, which would
// close an editor, so nothing is written while a count is being typed.
void TfBanknotCalc::MyEvent()
{
    // Queued counts wait; the closeEditor handler posts the event again once the editor is gone.
    if (m_delegate->editor())
        return;
    while (!m_pendingCounts.isEmpty()) {
        const auto first = m_pendingCounts.constBegin();
        const qint32 idNominal = first.key();
        const QString text = first.value();
        // Each entry is removed before it is written, so a write that throws is not repeated.
        m_pendingCounts.erase(first);
        writeCounts(idNominal, text);
    }
}

// The number and sum always follow the text, whichever way the text was confirmed.
void TfBanknotCalc::writeCounts(qint32 idNominal, const QString &text)
{
    // The current cell is remembered because writing re-reads the rows, and is restored to the
    // same row and column afterwards.
    const QModelIndex current = dbgBankCalc->currentIndex();
    writeRow(idNominal, text, plusSum(text));
    tabxxxBnkCalcAfterPost();
    if (current.isValid())
        dbgBankCalc->setCurrentIndex(m_model->index(current.row(), current.column()));
}

void TfBanknotCalc::writeRow(qint32 idNominal, const QString &text, qint64 notes)
{
    // The row is found by its idNominal key; an unknown key throws before anything changes.
    if (!tabxxxBnkCalc.locate(idNominal))
        throw DbError(QStringLiteral("Нет строки номинала %1").arg(idNominal));
    // The nominal is read before editing; the sum is notes × nominal, for example 15 × 100 = 1500.
    const qint64 nominal = tabxxxBnkCalc.field(nominalColumn).asInteger();
    tabxxxBnkCalc.edit();
    try {
        tabxxxBnkCalc.setValue(countColumnName, text);
        tabxxxBnkCalc.setValue(numberColumn, notes);
        tabxxxBnkCalc.setValue(sumColumn, notes * nominal);
        tabxxxBnkCalc.post();
    } catch (...) {
        // Cancelling takes the dataset out of edit mode before the exception goes on.
        tabxxxBnkCalc.cancel();
        throw;
    }
}

void TfBanknotCalc::tabxxxBnkCalcAfterPost()
{
    Query &sum = m_dm->adoqXXXSumBnkCalc;
    // Closed before opening so that the sum query reads the rows anew.
    sum.close();
    sum.open();
    m_total = Money::fromDouble(sum.field(QStringLiteral("NominalSummaAll")).asFloat());
    dbeNominalSummAll->setText(totalText());
}

void TfBanknotCalc::showCurrentRow()
{
    const int row = dbgBankCalc->currentIndex().row();
    QLineEdit *const fields[] = {dbeNominal, dbeNominalStr, dbeNominalNumber, dbeNominalSumma};
    for (int column = 0; column < 4; ++column)
        fields[column]->setText(row < 0 ? QString() : m_model->index(row, column).data().toString());
}

void TfBanknotCalc::Button1Click()
{
    // Finishing the edit commits the typed text and closes the editor. MyEvent then finds no
    // editor and writes the queue at once.
    m_delegate->finishEditing();
    MyEvent();
    // With no bag loaded, or after a failed load, only the rows keep the counts.
    if (m_idInkassKvit != 0)
        storeCountsInBag();
    accept();
}

// All count texts go to the bag together, or none does.
void TfBanknotCalc::storeCountsInBag()
{
    Transaction transaction(m_dm->ADOConAZSKAS);
    Query &adoq = m_dm->adoq;
    // The commit is reached only if every update touched exactly one row; otherwise the loop
    // throws first.
    for (tabxxxBnkCalc.first(); !tabxxxBnkCalc.eof(); tabxxxBnkCalc.next()) {
        const QString column = countColumn(tabxxxBnkCalc.field(nominalColumn).asInteger());
        adoq.setSql(QStringLiteral("update inkasskvit set ") + column
                    + QStringLiteral(" = :str where idinkassKvit = :idinkassKvit"));
        adoq.clearParams();
        adoq.setParam(QStringLiteral("str"), tabxxxBnkCalc.field(countColumnName).value());
        adoq.setParam(QStringLiteral("idinkassKvit"), m_idInkassKvit);
        if (adoq.execSql() != 1)
            throw DbError(QStringLiteral("Нет сумки с ключом %1").arg(m_idInkassKvit));
    }
    transaction.commit();
}
