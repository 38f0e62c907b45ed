/*
 * Builds one Z-report panel of the main window by copying a template group box's edits, labels,
 * buttons and check boxes into a new widget, then wiring them. One event filter on every copied
 * control drives the panel. Focus entering any of them makes this panel the active register and
 * repaints all panels. Keys in an edit are first checked for Up/Down and then judged by
 * zfield::filterKey according to the field's input kind. Leaving an edit stores its value by that
 * kind. The correction act is opened modally for the panel's idZ, and the owner's dovraControl
 * runs once it closes.
 */
#include "zotchet.h"

#include "korrakt.h"

#include "copyprop.h"

#include "app/mainwindow.h"
#include "app/texthelpers.h"
#include "platform/data/errors.h"
#include "platform/data/money.h"
#include "platform/ui/focuschain.h"
#include "platform/ui/shrinktofit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Pairs a template edit's name suffix with the input kind that decides its key filter, its
// cleaning and whether it is stored as a figure.
struct EditRole
{
    const char *suffix;
    TZOtchet::Input input;
};

// The fields in the order they are copied, which is also the order of their names' numbers.
const EditRole editRoles[] = {
    {"SerKKM", TZOtchet::Input::Digits},
    {"ZDOC", TZOtchet::Input::Digits},
    {"ZTime", TZOtchet::Input::Time},
    {"NalProd", TZOtchet::Input::Amount},
    {"NalVozvrat", TZOtchet::Input::Amount},
    {"KredProd", TZOtchet::Input::Amount},
    {"KredStorno", TZOtchet::Input::Amount},
    {"ProdSum", TZOtchet::Input::None},
    {"VNOS", TZOtchet::Input::Amount},
    {"VINOS", TZOtchet::Input::Amount},
    {"INKASS", TZOtchet::Input::Amount},
    {"SUMKASS", TZOtchet::Input::Amount},
    {"NARPROD", TZOtchet::Input::Amount},
    {"NZ", TZOtchet::Input::Digits},
    {"ZDate", TZOtchet::Input::None},
    {"SUMKASSNS", TZOtchet::Input::Amount},
    {"NARPRODNS", TZOtchet::Input::Amount},
};

// Index 0 prints everything; indices 1 to 5 line up with the document names in wireControls, and
// index 1 is kept as m_btnKM6.
const char *const printButtonNames[] = {"btnPrintZAll", "btnKM6", "btnKO4", "btnKO1", "btnKO2", "btnKM3"};

QColor panelColour(bool entered)
{
    // The entered panel is painted a shade darker than the others, so the current register stands
    // out.
    return entered ? QColor(225, 225, 225) : QColor(240, 240, 240);
}

void paintBackground(QWidget *w, const QColor &colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    // Without auto-fill the widget does not paint its Window colour, and the palette change would
    // show nothing.
    w->setAutoFillBackground(true);
}

} // namespace

TZOtchet::TZOtchet(TfMain *owner, QGroupBox *gbKassa)
    : m_owner(owner)
{
    hide();
    copyGroupBoxProps(gbKassa, owner->pnlDovraRed, this);
    setFont(gbKassa->font());
    copyEdits(gbKassa);
    copyLabels(gbKassa);
    copyButtons(gbKassa);
    copyCheckBoxes(gbKassa);
    wireControls();
    buildFocusOrder();
    // Taken before chbZExtrSitClick, which may shrink the panel to just below the
    // non-standard-situation box; this is the height restored when the box is checked.
    fullHeight = height();
    chbZExtrSitClick();
    show();
}

QChar TZOtchet::decimalMark()
{
    // Shared with the key filters, so the mark accepted from the keyboard matches the mark in
    // shown amounts.
    return zfield::decimalMark();
}

QString TZOtchet::amountText(const Money &amount)
{
    // Two decimals with the system's mark: 1234.5 shows as 1234,50 where the mark is a comma.
    return amount.toString(2).replace(u'.', decimalMark());
}

QLineEdit *TZOtchet::edit(const QString &column) const
{
    // Keys are stored upper-cased in copyEdits, so a column name matches whatever its case.
    return m_edits.value(column.toUpper());
}

void TZOtchet::copyEdits(QGroupBox *gbKassa)
{
    for (const EditRole &role : editRoles) {
        const QString suffix = QString::fromUtf8(role.suffix);
        auto *copy = new QLineEdit;
        // Each copy takes its properties from the template edit named "memo" plus the suffix, and
        // is keyed by the upper-cased suffix so column names find it.
        copyMemoProps(gbKassa->findChild<QLineEdit *>(QStringLiteral("memo") + suffix), this, copy);
        shrinkToFit(copy);
        m_edits.insert(suffix.toUpper(), copy);
        m_inputs.insert(copy, role.input);
    }
    m_edSerKKM = edit(QStringLiteral("SerKKM"));
    m_edZTime = edit(QStringLiteral("ZTime"));
    m_edProdSum = edit(QStringLiteral("ProdSum"));
    m_edZDate = edit(QStringLiteral("ZDate"));
    // The date is shown, not typed: it starts as the main window's shift date and changes only
    // through btnZDateClick.
    m_edZDate->setEnabled(false);
    m_edZDate->setText(m_owner->edSMDate->text());
}

void TZOtchet::copyLabels(QGroupBox *gbKassa)
{
    // Only direct children are copied, and lblZError's copy is the one kept in a member.
    const auto labels = gbKassa->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QLabel *label : labels) {
        auto *copy = new QLabel;
        copyLabelProps(label, this, copy);
        if (label->objectName() == QStringLiteral("lblZError"))
            m_lblZError = copy;
    }
}

void TZOtchet::copyButtons(QGroupBox *gbKassa)
{
    auto copyOf = [this, gbKassa](const char *name) {
        auto *copy = new QPushButton;
        copyButtonProps(gbKassa->findChild<QPushButton *>(QString::fromUtf8(name)), this, copy);
        return copy;
    };
    m_btnDopZOtchet = copyOf("btnDopZOtchet");
    for (const char *name : printButtonNames)
        m_printButtons.append(copyOf(name));
    m_btnKM6 = m_printButtons.at(1);
    m_btnZDate = copyOf("btnZDate");
    m_btnKorrAkt = copyOf("btnKorrAkt");
}

void TZOtchet::copyCheckBoxes(QGroupBox *gbKassa)
{
    auto copyOf = [this, gbKassa](const char *name) {
        auto *copy = new QCheckBox;
        copyCheckBoxProps(gbKassa->findChild<QCheckBox *>(QString::fromUtf8(name)), this, copy);
        return copy;
    };
    m_chbDopZOtchet = copyOf("chbDopZOtchet");
    m_chbZDate = copyOf("chbZDate");
    m_chbZExtrSit = copyOf("chbZExtrSit");
}

// The print buttons and "КОРР. АКТ" have no action of their own yet: the documents and the
// correction act come with their windows.
void TZOtchet::wireControls()
{
    QLineEdit *cashSales = edit(QStringLiteral("NalProd"));
    QLineEdit *cardSales = edit(QStringLiteral("KredProd"));
    // SerKKM and ProdSum get no text handler; the time is only cleaned as it changes, while sales
    // and figures go through onChangeSale and onChangeCell.
    for (QLineEdit *field : std::as_const(m_edits)) {
        field->installEventFilter(this);
        if (field == cashSales || field == cardSales)
            connect(field, &QLineEdit::textChanged, this, [this, field] { onChangeSale(field); });
        else if (isFigure(field) || field == m_edZDate)
            connect(field, &QLineEdit::textChanged, this, [this, field] { onChangeCell(field); });
        else if (field == m_edZTime)
            connect(field, &QLineEdit::textChanged, this, [this, field] { cleanText(field); });
    }
    // On buttons and boxes the filter acts only on focus-in, which makes this the active panel.
    for (QWidget *w : QList<QWidget *>{m_btnDopZOtchet, m_btnZDate, m_btnKorrAkt, m_chbDopZOtchet,
                                       m_chbZDate, m_chbZExtrSit})
        w->installEventFilter(this);
    for (QPushButton *button : std::as_const(m_printButtons))
        button->installEventFilter(this);

    connect(m_chbDopZOtchet, &QCheckBox::toggled, this, &TZOtchet::chbDopZOtchetClick);
    connect(m_btnKorrAkt, &QPushButton::clicked, this, &TZOtchet::btnKorrAktClick);
    connect(m_chbZDate, &QCheckBox::toggled, this, &TZOtchet::chbZDateClick);
    connect(m_chbZExtrSit, &QCheckBox::toggled, this, &TZOtchet::chbZExtrSitClick);
    connect(m_btnZDate, &QPushButton::clicked, this, &TZOtchet::btnZDateClick);

    // "Печать" prints every document of the register; the others one each. Pressing a button
    // gives it the focus first, which makes this panel the current one.
    connect(m_printButtons.at(0), &QPushButton::clicked, m_owner, &TfMain::btnPrintZAllClick);
    // documents[i] belongs to m_printButtons[i + 1]: "km6" to btnKM6, "ko4" to btnKO4, and so on.
    const char *const documents[] = {"km6", "ko4", "ko1", "ko2", "km3"};
    for (int i = 0; i < 5; ++i)
        m_owner->connectDocumentButton(m_printButtons.at(i + 1), QString::fromUtf8(documents[i]));
}

// Disabled controls are passed over, so a fresh panel stops at "Сместить дату", the document
// number, the extra-report box, the time, the figures, the two boxes and "КОРР. АКТ".
void TZOtchet::buildFocusOrder()
{
    QList<QWidget *> &order = m_focusOrder;
    order = {m_chbZDate, m_edSerKKM, m_btnZDate, edit(QStringLiteral("ZDOC")),
             m_chbDopZOtchet, m_edZDate, m_edZTime, m_btnDopZOtchet};
    for (const char *suffix : {"NalProd", "NalVozvrat", "KredProd", "KredStorno", "ProdSum", "VNOS",
                               "VINOS", "INKASS", "SUMKASS", "NARPROD", "NZ", "SUMKASSNS", "NARPRODNS"})
        order.append(edit(QString::fromUtf8(suffix)));
    order << m_printButtons.at(0) << m_printButtons.at(1) << m_printButtons.at(2) << m_printButtons.at(3)
          << m_chbZExtrSit << m_printButtons.at(4) << m_printButtons.at(5) << m_btnKorrAkt;
    chainTabOrder(order);
}

bool TZOtchet::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Any watched control, edit or not, makes this panel current on focus-in.
        onEnterPanel();
        if (!field)
            return false;
        // The field's own focus handling goes first, so that the selection made here stays.
        static_cast<QObject *>(field)->event(event);
        // The cast reaches QObject's public event(), which dispatches to the edit's own handler.
        if (field == m_edZTime)
            onEnterTime(field);
        else if (isFigure(field) || field == m_edZDate)
            onEnterCell(field);
        // Consumed because the edit has already handled this focus-in; passing it on would deliver
        // it a second time.
        return true;
    case QEvent::FocusOut: {
        // A menu or another window taking the keyboard is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (field && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            onLeave(field);
        // Returning false lets the edit finish its own focus-out after the value is stored.
        return false;
    }
    case QEvent::KeyPress: {
        if (!field)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Checked before the input filter, so Up and Down work in every field with an input kind
        // even while busy.
        if (onKeyDownCell(field, key))
            return true;
        switch (m_inputs.value(field)) {
        case Input::Amount:
            return keyPressMoney(field, key);
        case Input::Time:
            return keyPressTime(field, key);
        case Input::Digits:
            return keyPressDigits(field, key);
        case Input::None:
            // ProdSum and ZDate have no input kind: their keys reach the edit untouched.
            return false;
        }
        return false;
    }
    default:
        return false;
    }
}

// A figure stored in a column of its own: the amounts, the document number and the shift number.
bool TZOtchet::isFigure(const QLineEdit *field) const
{
    const Input input = m_inputs.value(field);
    // SerKKM is digits-only yet not a figure; ProdSum and ZDate, with no input kind, are not
    // figures either.
    return input == Input::Amount || (input == Input::Digits && field != m_edSerKKM);
}

void TZOtchet::onLeave(QLineEdit *field)
{
    // SerKKM and ProdSum match no branch and store nothing when left.
    if (field == m_edZTime || field == m_edZDate)
        storeZDate(field);
    else if (field == edit(QStringLiteral("NalProd")) || field == edit(QStringLiteral("KredProd")))
        storeSale(field);
    else if (isFigure(field))
        storeZCell(field);
}

// Up and Down walk the fields, also while the panel is being filled.
bool TZOtchet::onKeyDownCell(QLineEdit *field, QKeyEvent *event)
{
    // Any modifier other than the keypad flag, such as Shift+Up, leaves the key to the edit.
    if (m_inputs.value(field) == Input::None || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    if (event->key() == Qt::Key_Up)
        focusAlongTabOrder(field, false);
    else if (event->key() == Qt::Key_Down)
        focusAlongTabOrder(field, true);
    else
        return false;
    return true;
}

bool TZOtchet::keyPressMoney(QLineEdit *field, QKeyEvent *event)
{
    return keyPress(field, event, Input::Amount);
}

bool TZOtchet::keyPressTime(QLineEdit *field, QKeyEvent *event)
{
    return keyPress(field, event, Input::Time);
}

bool TZOtchet::keyPressDigits(QLineEdit *field, QKeyEvent *event)
{
    return keyPress(field, event, Input::Digits);
}

// Returns whether the key is consumed.
bool TZOtchet::keyPress(QLineEdit *field, const QKeyEvent *event, Input input)
{
    // Enter yields DropAndMoveOn and moves to the next control; every verdict but Pass keeps the
    // key from the edit.
    const zfield::Verdict verdict = zfield::filterKey(field, event, input, busy);
    if (verdict == zfield::Verdict::DropAndMoveOn)
        focusAlongTabOrder(field, true);
    return verdict != zfield::Verdict::Pass;
}

// While the panel is being filled the keyboard stays with the shift number, whatever the field.
void TZOtchet::onEnterCell(QLineEdit *field)
{
    // When busy the field is not selected; a synthetic focus-in is sent to the main window's
    // edNSMBUKTS instead.
    if (busy) {
        QFocusEvent notice(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(m_owner->edNSMBUKTS, &notice);
        return;
    }
    field->selectAll();
}

// The minutes of "hh:nn" are what is usually corrected.
void TZOtchet::onEnterTime(QLineEdit *field)
{
    if (busy) {
        onEnterCell(field);
        return;
    }
    // For "12:30" the selection starts at 3 with length 2, covering "30"; for "1" both clamp,
    // leaving an empty selection at 1.
    const int minutes = qMin(3, int(field->text().size()));
    field->setSelection(minutes, qMin(2, int(field->text().size()) - minutes));
}

void TZOtchet::cleanText(QLineEdit *field)
{
    // The date edit is never cleaned, since its text is a date, not a figure.
    if (field != m_edZDate)
        zfield::cleanText(field, m_inputs.value(field));
}

void TZOtchet::onChangeSale(QLineEdit *field)
{
    const bool both = !edit(QStringLiteral("NalProd"))->text().isEmpty()
                      && !edit(QStringLiteral("KredProd"))->text().isEmpty();
    // "..." marks a sum still to be computed when the field is left; with either sale empty there
    // is no sum.
    m_edProdSum->setText(both ? QStringLiteral("...") : QString());
    onChangeCell(field);
}

void TZOtchet::storeSale(QLineEdit *field)
{
    storeZCell(field);
    const QString cash = edit(QStringLiteral("NalProd"))->text();
    const QString card = edit(QStringLiteral("KredProd"))->text();
    // The sum needs both sales; otherwise ProdSum keeps what onChangeSale left, which is empty.
    if (cash.isEmpty() || card.isEmpty())
        return;
    try {
        const Money sum = Money::fromDouble(strToFloat(cash)) + Money::fromDouble(strToFloat(card));
        // A width of 12 pads on the left: 100,50 plus 20,25 shows as six spaces followed by
        // 120,75.
        m_edProdSum->setText(QStringLiteral("%1").arg(amountText(sum), 12));
    } catch (const ConvertError &) {
        // A sale text that fails to convert shows "!!!" in place of a sum.
        m_edProdSum->setText(QStringLiteral("!!!"));
    }
}

void TZOtchet::onEnterPanel()
{
    // Panels are indexed from 1, the count is capped at maxKassPanels, and empty slots are
    // skipped.
    const int count = qMin(m_owner->kassPanelCount, int(TfMain::maxKassPanels));
    for (int i = 1; i <= count; ++i) {
        TZOtchet *panel = m_owner->kassPanels[i];
        if (!panel)
            continue;
        paintBackground(panel, panelColour(panel == this));
        if (panel == this)
            m_owner->activeKass = i;
    }
}

void TZOtchet::fitHeightToExtrSit()
{
    // The collapsed height ends 5 pixels below the box: a box at y 200 and 17 high gives 222.
    const int collapsed = m_chbZExtrSit->y() + m_chbZExtrSit->height() + 5;
    resize(width(), m_chbZExtrSit->isChecked() ? fullHeight : collapsed);
}

// The non-standard situation: the previous Z-report's figures are typed by hand in the two rows
// that the checked box uncovers.
void TZOtchet::chbZExtrSitClick()
{
    fitHeightToExtrSit();
    // The height follows the box even while busy; storing and refreshing wait until the panel is
    // not being filled.
    if (busy)
        return;
    storeNSsit();
    refreshState(edit(QStringLiteral("SUMKASSNS")));
}

void TZOtchet::chbZDateClick()
{
    m_btnZDate->setEnabled(m_chbZDate->isChecked());
}

// The Z-report may be dated the day before the shift: "<<" goes back a day, ">>" returns.
void TZOtchet::btnZDateClick()
{
    // Invalid text throws ConvertError before anything changes, leaving the date and the button as
    // they were.
    const QDate date = QDate::fromString(m_edZDate->text(), zDateFormat);
    if (!date.isValid())
        throw ConvertError(
            QStringLiteral("«%1» не является правильной датой").arg(m_edZDate->text()));
    // The caption holds the state: "<<" moves the date back a day and becomes ">>"; ">>" moves it
    // forward again, restores "<<", clears the box and disables the button.
    if (m_btnZDate->text() == QStringLiteral("<<")) {
        m_edZDate->setText(date.addDays(-1).toString(zDateFormat));
        m_btnZDate->setText(QStringLiteral(">>"));
    } else {
        m_edZDate->setText(date.addDays(1).toString(zDateFormat));
        m_btnZDate->setText(QStringLiteral("<<"));
        m_chbZDate->setChecked(false);
        m_btnZDate->setEnabled(false);
    }
    // The moved date is stored at once, because the disabled date edit is never focused and so
    // never left.
    storeZDate(m_edZDate);
}

void TZOtchet::chbDopZOtchetClick()
{
    m_btnDopZOtchet->setEnabled(m_chbDopZOtchet->isChecked());
}

// The act window lives only while it is shown; the shift balance then takes in what it stored.
void TZOtchet::btnKorrAktClick()
{
    m_owner->requireShownShiftOpen(QStringLiteral("корректирующий акт"));
    {
        // A local object, so the act window is destroyed when the block ends, before dovraControl
        // runs.
        TKorrAkt act(this);
        act.setIdZ(idZ);
        act.exec();
    }
    m_owner->dovraControl();
}
