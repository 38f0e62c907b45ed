/*
 * Edits two tables in one modal dialog: registers of tabKKM on the left and model names of
 * tabKKMNazv on the right. Each table has its own RowEditor, with a guarded grid, bound fields and
 * a check run before posting. A counter of active registers, stored through storeRegisterCount,
 * limits the numbers offered in comboxNKASS. Picking a number writes it into the register row
 * unless another register holds it. Saving a register accepts the dialog, saving the model list
 * accepts it and halts the process, and every close cancels unposted edits of both rows.
 */
#include "edkkm.h"

#include "refdataqueries.h"
#include "roweditor.h"
#include "app/formlayout.h"
#include "app/texthelpers.h"
#include "db/datamodule.h"

#include "platform/data/errors.h"
#include "platform/data/tablemodel.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/processexit.h"
#include "platform/ui/shrinktofit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString numberColumn = QStringLiteral("nKass");
const QString stateColumn = QStringLiteral("idKKMSost");
const QString modelNameColumn = QStringLiteral("KKMnazv");
// The idKKMSost value that counts as active; checkRegister checks numbers only for rows in this
// state.
constexpr int activeState = 1;
// One limit serves both the serial number NPROIZV and the registration number NREG.
constexpr int serialLength = 15;
constexpr int modelNameLength = 63;
// The model column is wide enough for a name of full length in the smallest font a field shrinks to.
constexpr int modelsLeft = 650;
constexpr int modelsWidth = 320;

QLabel *boldCaption(QWidget *parent, const QString &text, int left, int top)
{
    // adjustSize runs after the bold style is set, so the label is wide enough for bold text.
    QLabel *label = caption(parent, text, left, top);
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    label->adjustSize();
    return label;
}

QPushButton *button(QWidget *parent, const QString &text, const QString &name, const QRect &geometry)
{
    auto *result = placed(new QPushButton(text, parent), name, geometry.left(), geometry.top(),
                          geometry.width(), geometry.height());
    // With autoDefault off, Enter in a field does not click the nearest button.
    result->setAutoDefault(false);
    return result;
}

} // namespace

TfEdKKM::TfEdKKM(TfDM *dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dm(dm)
    , m_register(new RowEditor(dm->tabKKM, this))
    , m_model(new RowEditor(dm->tabKKMNazv, this))
{
    setObjectName(QStringLiteral("fEdKKM"));
    setWindowTitle(QStringLiteral("КОНТРОЛЬНО-КАССОВЫЕ МАШИНЫ"));
    setModal(true);
    // Width 980 = 650 + 320 + 10, which reaches just past the models column; height fixed at 500.
    setFixedSize(modelsLeft + modelsWidth + 10, 500);

    buildCount();
    buildRegisters();
    buildModels();
}

TfEdKKM::~TfEdKKM() = default;

void TfEdKKM::buildCount()
{
    auto *heading = boldCaption(this, QStringLiteral("ОПИСЬ КОНТРОЛЬНО-КАССОВЫХ МАШИН"), 10, 12);
    QFont headingFont = heading->font();
    headingFont.setPointSize(11);
    heading->setFont(headingFont);
    heading->adjustSize();
    caption(this, QStringLiteral("АЗС №"), 10, 44);
    dbeNAZS = placed(new QLineEdit(this), QStringLiteral("dbeNAZS"), 55, 40, 60, 24);
    // The station number from tabFILIAL, filled in by FormActivate.
    showOnly(dbeNAZS);

    caption(this, QStringLiteral("КОЛИЧЕСТВО АКТИВНЫХ КАСС"), 320, 44);
    btnNKASSdown = button(this, QStringLiteral("<<"), QStringLiteral("btnNKASSdown"), {510, 40, 36, 24});
    // Starts at "0" and is replaced by the stored count in FormActivate.
    edNKass = placed(new QLineEdit(QStringLiteral("0"), this), QStringLiteral("edNKass"), 550, 40, 40, 24);
    edNKass->setAlignment(Qt::AlignCenter);
    btnNKASSup = button(this, QStringLiteral(">>"), QStringLiteral("btnNKASSup"), {594, 40, 36, 24});
    connect(btnNKASSdown, &QPushButton::clicked, this, &TfEdKKM::btnNKASSDOWNClick);
    connect(btnNKASSup, &QPushButton::clicked, this, &TfEdKKM::btnNKASSupClick);
}

void TfEdKKM::buildRegisters()
{
    dbgKKM = placed(new DataGrid(this), QStringLiteral("dbgKKM"), 10, 76, 620, 220);
    dbgKKM->setDatasetModel(new TableModel(&m_dm->tabKKM, {{"NPROIZV", "ЗАВ.НОМЕР", 15},
                                                           {"NREG", "РЕГ.НОМЕР", 15},
                                                           {"nKass", "КАССА", 5},
                                                           {"Модель", "Модель", 20},
                                                           {"Состояние", "Состояние", 15}}));
    m_register->guardGrid(dbgKKM);

    const int fieldLeft = 130;
    caption(this, QStringLiteral("Номер кассы"), 10, 312);
    comboxNKASS = placed(new QComboBox(this), QStringLiteral("comboxNKASS"), fieldLeft, 308, 60, 24);
    // The row's nKass value is shown here; showRegisterNumber reads it to choose the selector's
    // item.
    dbeNKASS = placed(new QLineEdit(this), QStringLiteral("dbeNKASS"), fieldLeft + 66, 308, 40, 24);
    showOnly(dbeNKASS);
    m_register->bindShown(dbeNKASS, numberColumn);
    // activated is emitted only for a user's choice, not for the setCurrentIndex in
    // showRegisterNumber, so mirroring the row never writes the number back.
    connect(comboxNKASS, &QComboBox::activated, this, &TfEdKKM::comboxNKASSChange);

    caption(this, QStringLiteral("Заводской номер"), 10, 342);
    dbeKKMNP = placed(new QLineEdit(this), QStringLiteral("dbeKKMNP"), fieldLeft, 338, 160, 24);
    m_register->bindText(dbeKKMNP, QStringLiteral("NPROIZV"), serialLength);
    caption(this, QStringLiteral("Регистр. номер"), 10, 372);
    dbeKKMRegN = placed(new QLineEdit(this), QStringLiteral("dbeKKMRegN"), fieldLeft, 368, 160, 24);
    m_register->bindText(dbeKKMRegN, QStringLiteral("NREG"), serialLength);
    caption(this, QStringLiteral("Модель ККМ"), 10, 402);
    // The lists run up to the buttons: a model's name is as long as the models column holds.
    const int listWidth = 330;
    dblComboBoxKKMNazv = placed(new QComboBox(this), QStringLiteral("dblComboBoxKKMNazv"), fieldLeft, 398, listWidth, 24);
    // The fitting follows currentTextChanged, so it also covers items filled in later by
    // bindLookup.
    shrinkToFit(dblComboBoxKKMNazv);
    m_register->bindLookup(dblComboBoxKKMNazv, m_dm->tabKKMNazv, QStringLiteral("idKKMNazv"),
                           modelNameColumn, QStringLiteral("idKKMNazv"));
    caption(this, QStringLiteral("Состояние"), 10, 432);
    dblComboBoxKKMSost = placed(new QComboBox(this), QStringLiteral("dblComboBoxKKMSost"), fieldLeft, 428, listWidth, 24);
    shrinkToFit(dblComboBoxKKMSost);
    m_register->bindLookup(dblComboBoxKKMSost, m_dm->tabKKMSost, stateColumn,
                           QStringLiteral("KKMSost"), stateColumn);

    btnAddKKM = button(this, QStringLiteral("Новая ККМ"), QStringLiteral("btnAddKKM"), {470, 308, 160, 28});
    btnSaveKKM = button(this, QStringLiteral("Принять данные ККМ"), QStringLiteral("btnSaveKKM"),
                        {470, 424, 160, 28});
    connect(btnAddKKM, &QPushButton::clicked, this, &TfEdKKM::btnAddKKMClick);
    connect(btnSaveKKM, &QPushButton::clicked, this, &TfEdKKM::btnSaveKKMClick);

    // checkRegister returns an empty string when the row may be stored and a message otherwise.
    m_register->setBeforePost([this] { return checkRegister(); });
    // Each row shown, after a grid move or an edit, sets the selector again.
    connect(m_register, &RowEditor::rowShown, this, &TfEdKKM::showRegisterNumber);
    m_register->showRow();
}

void TfEdKKM::buildModels()
{
    boldCaption(this, QStringLiteral("МОДЕЛЬНЫЙ РЯД ККМ"), modelsLeft, 56);
    dbgKKMNazv = placed(new DataGrid(this), QStringLiteral("dbgKKMNazv"), modelsLeft, 76, modelsWidth, 220);
    dbgKKMNazv->setDatasetModel(
        new TableModel(&m_dm->tabKKMNazv, {{"idKKMNazv", "№№", 5}, {"KKMnazv", "НАЗВАНИЕ ККМ", 20}}));
    m_model->guardGrid(dbgKKMNazv);
    DBEdit1 = placed(new QLineEdit(this), QStringLiteral("DBEdit1"), modelsLeft, 308, modelsWidth, 24);
    m_model->bindText(DBEdit1, modelNameColumn, modelNameLength);
    shrinkToFit(DBEdit1);
    m_model->setBeforePost([this] { return checkModel(); });
    btnAddModel = button(this, QStringLiteral("Добавить Модель"), QStringLiteral("btnAddModel"),
                         {modelsLeft, 340, modelsWidth, 28});
    btnKKMFixModels = button(this, QStringLiteral("Сохранить ряд"), QStringLiteral("btnKKMFixModels"),
                             {modelsLeft, 424, modelsWidth, 28});
    connect(btnAddModel, &QPushButton::clicked, this, &TfEdKKM::btnAddModelClick);
    connect(btnKKMFixModels, &QPushButton::clicked, this, &TfEdKKM::btnKKMFixModelsClick);
}

void TfEdKKM::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfEdKKM::FormActivate()
{
    const int count = m_dm->registerCount();
    edNKass->setText(QString::number(count));
    fillNumbers(count);
    const Table &requisites = m_dm->tabFILIAL;
    // Empty while the requisites table is closed.
    dbeNAZS->setText(requisites.isOpen() ? QString::number(requisites.field(QStringLiteral("nAZS")).asInteger())
                                         : QString());
}

void TfEdKKM::btnNKASSupClick()
{
    incnKass(+1);
}

void TfEdKKM::btnNKASSDOWNClick()
{
    incnKass(-1);
}

void TfEdKKM::incnKass(int step)
{
    bool ok = false;
    const int count = edNKass->text().trimmed().toInt(&ok);
    // Text typed into edNKass that is not an integer raises ConvertError instead of stepping.
    if (!ok)
        throw ConvertError(QStringLiteral("«%1» не является правильным целым числом").arg(edNKass->text()));
    const int next = count + step;
    // The count stays between 1 and maxActiveRegisters, and a step past either end does nothing.
    // From the initial 0, "<<" is refused (−1) while ">>" gives 1.
    if (next < 1 || next > maxActiveRegisters)
        return;
    // The new count is stored before the field and selector show it.
    storeRegisterCount(*m_dm, next);
    edNKass->setText(QString::number(next));
    fillNumbers(next);
}

void TfEdKKM::fillNumbers(int count)
{
    // The list is rebuilt with numbers 1..count; a count of 0 leaves it empty.
    comboxNKASS->clear();
    for (int number = 1; number <= count; ++number)
        comboxNKASS->addItem(QString::number(number));
    // After the rebuild, the selector again shows the current row's number.
    showRegisterNumber();
}

// The selector shows the number of the register the grid and the fields show, and is there to
// change only when there is a register.
void TfEdKKM::showRegisterNumber()
{
    comboxNKASS->setEnabled(m_register->rowEditable());
    const int number = strToIntSafe(dbeNKASS->text());
    // A number outside the list, such as 5 when there are 3 items, shows no selection (−1).
    comboxNKASS->setCurrentIndex(number >= 1 && number <= comboxNKASS->count() ? number - 1 : -1);
}

qint32 TfEdKKM::currentRegisterKey() const
{
    return m_dm->tabKKM.field(QStringLiteral("idKKM")).asInteger();
}

void TfEdKKM::comboxNKASSChange(int index)
{
    // Items hold 1..count in order, so index 0 stands for number 1.
    const int number = index + 1;
    // When the row cannot be edited, or another register already has the number, the selector is
    // put back to the row's own number instead.
    if (!m_register->rowEditable() || registerNumberTaken(*m_dm, number, currentRegisterKey())) {
        showRegisterNumber();
        return;
    }
    m_register->setValue(numberColumn, number);
}

// A register made active keeps its number only when no other active register has it: two
// panels of the main window cannot stand for one number.
QString TfEdKKM::checkRegister() const
{
    const Table &registers = m_dm->tabKKM;
    const Field number = registers.field(numberColumn);
    // Passes when the row is not active, has no number, or no other register holds the number;
    // currentRegisterKey keeps the row itself out of the search.
    if (registers.field(stateColumn).asInteger() != activeState || number.isNull()
        || !registerNumberTaken(*m_dm, number.asInteger(), currentRegisterKey()))
        return {};
    return QStringLiteral("Касса № %1 уже есть среди активных ККМ: выберите другой номер кассы")
        .arg(number.asInteger());
}

QString TfEdKKM::checkModel() const
{
    // A name that is blank or only whitespace is refused.
    if (m_dm->tabKKMNazv.field(modelNameColumn).asString().trimmed().isEmpty())
        return QStringLiteral("Введите название модели ККМ");
    return {};
}

void TfEdKKM::btnAddKKMClick()
{
    // Focus goes to the serial number only when a new row was actually appended.
    if (m_register->append())
        dbeKKMNP->setFocus();
}

void TfEdKKM::btnSaveKKMClick()
{
    // A failed post keeps the dialog open.
    if (m_register->post())
        accept();
}

void TfEdKKM::btnAddModelClick()
{
    if (m_model->append())
        DBEdit1->setFocus();
}

void TfEdKKM::btnKKMFixModelsClick()
{
    if (!m_model->post())
        return;
    accept();
    // Ends the process after the dialog has been accepted, so done has already cancelled both
    // rows.
    haltProcess(0);
}

void TfEdKKM::done(int result)
{
    // Both editors are cancelled on every close, whichever button or key closed the dialog.
    m_register->cancel();
    m_model->cancel();
    QDialog::done(result);
}
