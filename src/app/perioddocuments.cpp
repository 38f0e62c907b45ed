/*
 * Lets the user pick a period, whose documents to show (the whole station or one register) and
 * which document (the cash book or the cashier's journal), then prepares it and previews it.
 * showPeriodDocuments opens TfPeriodDocuments with the default period and the station's registers,
 * and passes the choice on to showPeriodDocument. The journal goes straight to preview. The cash
 * book first goes through TfChainCheck, which lists where a sheet's opening balance differs from
 * the previous sheet's closing balance, and is previewed only when the user confirms. Both
 * preparations run under a wait cursor.
 */
#include "perioddocuments.h"

#include "platform/report/reportoutput.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString dateFormat = QStringLiteral("dd.MM.yyyy");

QDateEdit *dateEdit(const QDate &date, QWidget *parent)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setDisplayFormat(dateFormat);
    edit->setCalendarPopup(true);
    return edit;
}

// Builds the last cell of a break row. It is empty when missingFrom is invalid, a single date when
// the gap is one day, and otherwise the first and last day joined by a dash.
QString missingDaysText(const ChainBreak &chainBreak)
{
    if (!chainBreak.missingFrom.isValid())
        return {};
    if (chainBreak.missingFrom == chainBreak.missingTo)
        return chainBreak.missingFrom.toString(dateFormat);
    return QStringLiteral("%1 – %2").arg(chainBreak.missingFrom.toString(dateFormat),
                                         chainBreak.missingTo.toString(dateFormat));
}

// A year's book takes a moment to lay out: the cursor says so meanwhile.
class WaitCursor
{
public:
    // The destructor restores the cursor, so it comes back even when preparation throws. Copying
    // is forbidden so that each override is restored exactly once.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

CashBook preparedBook(DocumentContext &context, const PeriodRequest &request)
{
    // wait lives until the prepared value is returned, so the cursor covers the whole preparation.
    const WaitCursor wait;
    return prepareCashBook(context, request);
}

QList<PreparedReport> preparedJournal(DocumentContext &context, const PeriodRequest &request)
{
    const WaitCursor wait;
    return prepareJournalOfPeriod(context, request);
}

} // namespace

TfPeriodDocuments::TfPeriodDocuments(const PeriodRequest &period, const QList<int> &registers,
                                     QWidget *parent)
    : QDialog(parent)
    , fromEdit(dateEdit(period.from, this))
    , toEdit(dateEdit(period.to, this))
    , kindBox(new QComboBox(this))
    , documentBox(new QComboBox(this))
{
    setObjectName(QStringLiteral("fPeriodDocuments"));
    setWindowTitle(QStringLiteral("КНИГА И ЖУРНАЛ ЗА ПЕРИОД"));
    setModal(true);

    // The item data is the register number, with 0 for the whole station; request() reads it as
    // kassa.
    kindBox->addItem(QStringLiteral("СТАНЦИЯ"), 0);
    for (int kassa : registers)
        kindBox->addItem(QStringLiteral("ККМ %1").arg(kassa), kassa);
    documentBox->addItems({QStringLiteral("КАССОВАЯ КНИГА (КО-4)"),
                           QStringLiteral("ЖУРНАЛ КАССИРА-ОПЕРАЦИОНИСТА (КМ-4)")});

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setText(QStringLiteral("ПОКАЗАТЬ"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ОТМЕНА"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Every change to the four inputs re-runs updateOk. The constructor also runs it once at the
    // end, so the first state is checked too.
    for (QComboBox *box : {kindBox, documentBox})
        connect(box, &QComboBox::currentIndexChanged, this, &TfPeriodDocuments::updateOk);
    for (QDateEdit *edit : {fromEdit, toEdit})
        connect(edit, &QDateEdit::dateChanged, this, &TfPeriodDocuments::updateOk);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("С"), fromEdit);
    form->addRow(QStringLiteral("ПО"), toEdit);
    form->addRow(QStringLiteral("ЧЬЯ"), kindBox);
    form->addRow(QStringLiteral("ДОКУМЕНТ"), documentBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    updateOk();
}

PeriodRequest TfPeriodDocuments::request() const
{
    return {fromEdit->date(), toEdit->date(), kindBox->currentData().toInt()};
}

bool TfPeriodDocuments::journal() const
{
    // Index 1 is the second item added, the cashier's journal; index 0 is the cash book.
    return documentBox->currentIndex() == 1;
}

void TfPeriodDocuments::updateOk()
{
    const PeriodRequest chosen = request();
    // Showing is refused for a reversed period and for the journal of the whole station. With
    // СТАНЦИЯ chosen, kassa is 0, so the journal is disabled while the cash book stays allowed. A
    // from date after the to date disables both documents.
    okButton->setEnabled(chosen.from <= chosen.to && !(journal() && chosen.kassa == 0));
}

TfChainCheck::TfChainCheck(const CashBook &book, QWidget *parent)
    : QDialog(parent)
    , summary(new QLabel(this))
    , breaks(new QTableWidget(int(book.breaks.size()), 6, this))
{
    setObjectName(QStringLiteral("fChainCheck"));
    setWindowTitle(QStringLiteral("ПРОВЕРКА ОСТАТКОВ КАССОВОЙ КНИГИ"));
    setModal(true);

    // The summary tells an unbroken chain apart from one with breaks and gives the sheet count,
    // plus the break count when there are breaks. In either case the book can still be shown.
    summary->setText(book.breaks.isEmpty()
                         ? QStringLiteral("Листов: %1. Остаток на начало каждого листа равен "
                                          "остатку на конец предыдущего.").arg(book.sheets)
                         : QStringLiteral("Листов: %1. Разрывов: %2. Книгу можно показать и "
                                          "напечатать; в базе ничего не изменено.")
                               .arg(book.sheets)
                               .arg(book.breaks.size()));
    summary->setWordWrap(true);

    breaks->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Лист"),
                                       QStringLiteral("Остаток на конец\nпредыдущего листа"),
                                       QStringLiteral("Остаток на\nначало дня"),
                                       QStringLiteral("Разница"),
                                       QStringLiteral("Дни без принятой\nсмены")});
    breaks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    breaks->verticalHeader()->hide();
    // Adds one row per break. The three amount columns, 2 to 4, are right-aligned, and the table
    // is hidden when there are no breaks.
    for (int row = 0; row < book.breaks.size(); ++row) {
        const ChainBreak &chainBreak = book.breaks.at(row);
        const QStringList cells{chainBreak.date.toString(dateFormat),
                                QString::number(chainBreak.sheet),
                                breakAmountText(chainBreak.previousClosing),
                                breakAmountText(chainBreak.opening),
                                breakAmountText(chainBreak.difference()),
                                missingDaysText(chainBreak)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            if (column >= 2 && column <= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            breaks->setItem(row, column, item);
        }
    }
    breaks->resizeColumnsToContents();
    breaks->setVisible(!book.breaks.isEmpty());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ПОКАЗАТЬ КНИГУ"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ОТМЕНА"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(breaks);
    layout->addWidget(buttons);
    // A shorter window is enough when only the summary is shown.
    resize(760, book.breaks.isEmpty() ? 120 : 420);
}

void showPeriodDocuments(DocumentContext &context, QWidget *parent)
{
    TfPeriodDocuments question(defaultPeriod(context.dm), stationRegisters(context.dm), parent);
    // Cancel ends here, with nothing prepared.
    if (question.exec() != QDialog::Accepted)
        return;
    showPeriodDocument(context, question.request(), question.journal(), parent);
}

void showPeriodDocument(DocumentContext &context, const PeriodRequest &request, bool journal,
                        QWidget *parent)
{
    const QString name = periodDocumentName(request, journal);
    if (journal) {
        const QList<PreparedReport> reports = preparedJournal(context, request);
        // An empty journal, like a book with no sheets below, ends in a message naming the period
        // instead of an empty preview.
        if (reports.isEmpty())
            showMessage(nothingInPeriodText(request, true));
        else
            preview(reports, parent, name);
        return;
    }
    const CashBook book = preparedBook(context, request);
    if (book.sheets == 0) {
        showMessage(nothingInPeriodText(request, false));
        return;
    }
    // The book's breaks are shown before the book itself, and the preview opens only when the user
    // accepts with ПОКАЗАТЬ КНИГУ.
    TfChainCheck check(book, parent);
    if (check.exec() == QDialog::Accepted)
        preview(book.reports, parent, name);
}
