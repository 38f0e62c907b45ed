/*
 * Builds the shift-report main window by hand, at fixed design coordinates on a canvas inside a
 * scroll area: shift list, header fields, encashment, control totals, a bar of document buttons
 * and the menus. The constructor builds the widgets, starts a one-second clock and calls
 * FormCreate; the data module, dialogs and reference editors arrive later through setters, which
 * enable the menus that depend on them. The database is opened on the first window activation
 * (FormActivate), which loads the shift list, the operator lists and the register panels once.
 * Leaving a header field writes the shift row through the event filter, and every document action
 * first clears the focus so that a value being typed is stored before a DocumentContext is
 * gathered from the fields.
 */
#include "mainwindow.h"

#include "aboutwindow.h"
#include "passwordwindow.h"
#include "perioddocuments.h"
#include "formlayout.h"
#include "db/datamodule.h"
#include "refdata/edfilialazs.h"
#include "refdata/edkkm.h"
#include "refdata/edpersonal.h"
#include "inkass/inkasskvit.h"
#include "zreport/zotchet.h"

#include "platform/data/datasetmodel.h"
#include "platform/data/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/canvasscrollarea.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/focuschain.h"
#include "platform/ui/messages.h"
#include "platform/ui/processexit.h"
#include "platform/ui/shrinktofit.h"
#include "platform/ui/wholecharacters.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Day first with dots and a four-digit year, used both for today's date and for the shift date.
const QString dateFormat = QStringLiteral("dd.MM.yyyy");
// A 24-hour clock to the second, matching the timer's one-second interval.
const QString clockFormat = QStringLiteral("hh:mm:ss");

// The bottom bar's captions, left to right, with the names their documents register under.
const QList<std::pair<QString, QString>> documentButtons = {
    {"КМ6 СПР.ОТЧЕТ", "km6"}, {"КО4 КАС.КНИГА", "ko4"}, {"КО1 ПРИХ.К.ОРДЕР", "ko1"},
    {"КО2 РАСХ.К.ОРДЕР", "ko2"}, {"KM3 АКТ ВОЗВР.", "km3"}, {"KM7 СВЕДЕН.ОБЩ", "km7"},
    {"КО4 КАС.КН.ОБЩ", "ko4-shift"}, {"КМ4 ЖУРН.КАС-ОП", "km4"}, {"АКТ-Нал/БНал", "revenue-act"},
    {"Кор.ИНКАС/Внос", "correction-appendix"}, {"ВНОС/ВЫНОС(ОБЩ)", "transfer"}};
// The menus of blank forms and title pages: captions and document names.
const QList<std::pair<QString, QString>> blankMenuItems = {
    {"KM6 (бланк)", "km6-blank"},       {"KO4 (бланк)", "ko4-blank"},
    {"КО1 (бланк)", "ko1-blank"},       {"КО2 (бланк)", "ko2-blank"},
    {"KM3 (наличн)", "km3-cash-blank"}, {"КМ3 (безнал)", "km3-card-blank"},
    {"KM7 (бланк)", "km7-blank"},       {"ПЕРЕНОС (бланк)", "transfer-blank"}};
// Shown through addDocumentMenu, so the menu is disabled when none of these documents exist.
const QList<std::pair<QString, QString>> titlePageMenuItems = {
    {"КМ4 (тит.лист)", "km4-title"},
    {"КО4 (тит.лист 1)", "ko4-title1"},
    {"КО4 (тит.лист 2)", "ko4-title2"}};
// Name of the dynamic property on each document button that carries its document's name;
// documentButtonClicked reads it back through sender().
const char *const documentProperty = "document";
// The buttons lie edge to edge: eleven of them from x 4 end at 4 + 11 × 115 = 1269 pixels.
constexpr int documentButtonWidth = 115;
// The bar is this height plus 8, i.e. 33 pixels, with the buttons 4 pixels from its top.
constexpr int documentButtonHeight = 25;

// Halves go to the even neighbour, as the centring of the dialogs rounds.
int roundHalfEven(double value)
{
    // Under the default rounding mode std::nearbyint gives 2.5 → 2 and 3.5 → 4.
    return int(std::nearbyint(value));
}

} // namespace

TfMain::TfMain(const QString &iniFileName, QWidget *parent)
    : QMainWindow(parent)
    , m_iniFile(iniFileName)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("ТРЕЛЬВАНДОР СМЕННЫХ ОТЧЕТОВ"));
    // The canvas below is given a size 90 pixels shorter than this design size.
    resize(designWidth, designHeight);

    pnlDovraRed = new QWidget;
    pnlDovraRed->setObjectName(QStringLiteral("pnlDovraRed"));
    // pnlDovraRed is the parent of every control the build functions place at fixed coordinates.
    auto *scroll = new CanvasScrollArea(pnlDovraRed, QSize(designWidth, designHeight - 90));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the canvas all the height left after the document bar, which is added below
    // it with no stretch.
    layout->addWidget(scroll, 1);
    setCentralWidget(central);

    buildShiftGrid();
    buildHeader();
    buildEncashment();
    buildControlTotals();
    buildDocumentBar();
    layout->addWidget(pnCallDocuments);
    buildMenu();

    // Each tick TimerClockTimer only rewrites the time; the label's size and place were set once
    // by placeClock in FormCreate.
    TimerClock = new QTimer(this);
    TimerClock->setObjectName(QStringLiteral("TimerClock"));
    TimerClock->setInterval(1000);
    connect(TimerClock, &QTimer::timeout, this, &TfMain::TimerClockTimer);
    TimerClock->start();

    // Clears the guard that event() holds while FormActivate runs, so after the application has
    // lost activation a later WindowActivate runs FormActivate again even if the earlier call has
    // not returned yet.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            m_waitForReturn = false;
    });

    // Last, because FormCreate writes into the date, clock and shift-date widgets built above.
    FormCreate();
}

// Until this is called, eventFilter writes nothing and FormActivate returns at once, since both
// test m_dm.
void TfMain::setDataModule(TfDM *dm)
{
    m_dm = dm;
    // Every positioning of the shift table reloads the view on the shift it reached.
    connect(&dm->tabDOVRA, &Dataset::afterScroll, this, [this] { rgNovDOVRAClick(&m_dm->tabDOVRA); });
}

TfDM *TfMain::dataModule() const
{
    return m_dm;
}

void TfMain::setAboutWindow(TfAbout *about)
{
    m_about = about;
    // Registered dialogs are centred over the window on activation by centreDialogs.
    registerDialog(about);
}

void TfMain::setPasswordWindow(TfPWD *window)
{
    m_passwordWindow = window;
    // The ПАРОЛЬ menu is usable only with a password window, which openGuarded also needs before
    // it opens any editor.
    m_passwordMenu->setEnabled(window != nullptr);
    registerDialog(window);
}

void TfMain::setReferenceEditors(TfEdFILIALAZS *requisites, TfEdPersonal *operators, TfEdKKM *registers)
{
    m_requisitesEditor = requisites;
    m_operatorsEditor = operators;
    m_registersEditor = registers;
    // The ИЗМЕНИТЬ and ПЕЧАТАТЬ items are hidden rather than disabled while there is no requisites
    // editor; РЕЗЕРВ and ВЫХОД stay.
    for (QAction *item : std::as_const(m_requisitesItems))
        item->setVisible(requisites != nullptr);
    m_operatorsMenu->setEnabled(operators != nullptr);
    m_registersMenu->setEnabled(registers != nullptr);
    // Null editors are not registered, so centreDialogs only sees dialogs that were given.
    for (QWidget *editor : {static_cast<QWidget *>(requisites), static_cast<QWidget *>(operators),
                            static_cast<QWidget *>(registers)})
        if (editor)
            registerDialog(editor);
}

// What was being typed in the shift view is stored before the password is asked for: an editor
// may end the program.
void TfMain::openGuarded(QDialog *editor, bool centrePassword)
{
    // Nothing happens without an editor or without a password window, and the editor only runs
    // when checkPassword returns true.
    if (!editor || !m_passwordWindow)
        return;
    leaveFocusedField();
    if (centrePassword) {
        // Centred at the height it is shown with.
        m_passwordWindow->setFixedHeight(TfPWD::entryHeight);
        centreDialog(m_passwordWindow);
    }
    if (m_passwordWindow->checkPassword())
        editor->exec();
}

void TfMain::mREKVIZITprnClick()
{
    if (m_requisitesEditor)
        m_requisitesEditor->printRequisites();
}

bool TfMain::setPwdStr(const QString &password)
{
    // writeString reports a failure by throwing AppError; m_pwdStr changes only after it returned,
    // so on failure the old password stays in force, as the message says.
    try {
        m_iniFile.writeString(QStringLiteral("PASSWORD"), QStringLiteral("pwdstr"), password);
    } catch (const AppError &failure) {
        showError(QStringLiteral("Новый пароль не сохранён. %1. Действует прежний пароль.")
                      .arg(failure.message()));
        return false;
    }
    m_pwdStr = password;
    return true;
}

void TfMain::registerDialog(QWidget *dialog)
{
    m_dialogs.append(dialog);
}

void TfMain::FormCreate()
{
    // While dovraAccepted is false, FormDestroy closes nothing and writes no backup copy.
    dovraAccepted = false;
    LabelToDay->setText(QDate::currentDate().toString(dateFormat));
    lblTimerClock->setText(QTime::currentTime().toString(clockFormat));
    // After both texts are set, since placeClock sizes the labels to their text.
    placeClock();
    edSMDate->setText(QDate::currentDate().toString(dateFormat));
    // -1 marks the database as not yet opened: FormActivate goes on only while it is negative, and
    // eventFilter writes no shift row until it is zero or more.
    kassPanelCount = -1;
    // A built-in password is used when the PASSWORD section of the settings holds none.
    m_pwdStr = m_iniFile.readString(QStringLiteral("PASSWORD"), QStringLiteral("pwdstr"),
                                    QStringLiteral("qtr48"));
    dovraLoaded = false;
    // Runs before the event loop, which reports every later error: a failure here is reported
    // the same way and the window is still built.
    reportErrors([this] { startBackupAndUpdate(); });
}

TfMain::~TfMain()
{
    // FormDestroy closes the database connection and writes the backup copy when the window object
    // is destroyed.
    FormDestroy();
}

void TfMain::placeClock()
{
    lblTimerClock->adjustSize();
    LabelToDay->adjustSize();
    // Right-aligned on the design width: the clock ends 25 pixels from the right edge and the date
    // ends 25 pixels left of the clock; with a 70-pixel clock label, clockLeft is designWidth −
    // 95.
    const int clockLeft = designWidth - lblTimerClock->width() - 25;
    lblTimerClock->move(clockLeft, lblTimerClock->y());
    LabelToDay->move(clockLeft - LabelToDay->width() - 25, LabelToDay->y());
}

void TfMain::TimerClockTimer()
{
    lblTimerClock->setText(QTime::currentTime().toString(clockFormat));
}

void TfMain::buildShiftGrid()
{
    dbgDOVRA = placed(new DataGrid(pnlDovraRed), QStringLiteral("dbgDOVRA"), 8, 8, 455, 150);
    // Tab leaves the list for the next control instead of walking its cells.
    dbgDOVRA->setTabKeyNavigation(false);
}

void TfMain::buildHeader()
{
    auto *operators = caption(pnlDovraRed, QStringLiteral("ОПЕРАТОРЫ СМЕНЫ"), 475, 10);
    operators->setStyleSheet(QStringLiteral("font-weight: bold"));
    operators->adjustSize();
    // Editable but with NoInsert, so typed text is never added to the list; at most 20 rows show
    // in the drop-down.
    for (QComboBox **list : {&ComBoxOper, &ComBoxOper2}) {
        *list = new QComboBox(pnlDovraRed);
        (*list)->setEditable(true);
        (*list)->setInsertPolicy(QComboBox::NoInsert);
        (*list)->setMaxVisibleItems(20);
        // With no current index the edit text shows the prompt; fillOperatorLists repeats this
        // after filling, since adding items can select one.
        showPlaceholder(*list);
    }
    placed(ComBoxOper, QStringLiteral("ComBoxOper"), 475, 30, 245, 24);
    placed(ComBoxOper2, QStringLiteral("ComBoxOper2"), 475, 60, 245, 24);
    for (QComboBox *list : {ComBoxOper, ComBoxOper2})
        shrinkToFit(list);

    rgNovDOVRA = placed(new QGroupBox(pnlDovraRed), QStringLiteral("rgNovDOVRA"), 475, 92, 245, 66);
    rbNewShift = new QRadioButton(QStringLiteral("НОВАЯ СМЕНА"), rgNovDOVRA);
    rbArchive = new QRadioButton(QStringLiteral("АРХИВ СМЕН"), rgNovDOVRA);
    auto *modes = new QVBoxLayout(rgNovDOVRA);
    modes->addWidget(rbNewShift);
    modes->addWidget(rbArchive);
    rbNewShift->setChecked(true);
    // Both buttons call rgNovDOVRAClick with the group box, the handler afterScroll calls with the
    // table; clicked comes only from the user, not from setChecked above.
    for (QRadioButton *mode : {rbNewShift, rbArchive})
        connect(mode, &QRadioButton::clicked, this, [this] { rgNovDOVRAClick(rgNovDOVRA); });

    caption(pnlDovraRed, QStringLiteral("N СМЕНЫ В БУК-TS"), 8, 174);
    edNSMBUKTS = placed(new QLineEdit(pnlDovraRed), QStringLiteral("edNSMBUKTS"), 130, 170, 100, 24);
    edNSMBUKTS->setMaxLength(10);
    keepWholeCharacters(edNSMBUKTS);
    caption(pnlDovraRed, QStringLiteral("ДАТА"), 245, 174);
    edSMDate = placed(new QLineEdit(pnlDovraRed), QStringLiteral("edSMDate"), 285, 170, 95, 24);
    // The date is never typed; btnSMDate changes it, and showLatestShift sets that button's
    // caption to >> or <<.
    edSMDate->setEnabled(false);
    btnSMDate = placed(new QPushButton(QStringLiteral("<<"), pnlDovraRed), QStringLiteral("btnSMDate"),
                       383, 170, 35, 24);
    // NoFocus keeps the button out of the keyboard order that closeTabOrder builds.
    btnSMDate->setFocusPolicy(Qt::NoFocus);
    connect(btnSMDate, &QPushButton::clicked, this, &TfMain::btnSMDateClick);

    // Both labels start at x 0; placeClock moves them to the right edge once their texts are set.
    LabelToDay = placed(new QLabel(pnlDovraRed), QStringLiteral("LabelToDay"), 0, 8, 100, 20);
    lblTimerClock = placed(new QLabel(pnlDovraRed), QStringLiteral("lblTimerClock"), 0, 8, 80, 20);
    for (QLabel *label : {LabelToDay, lblTimerClock})
        label->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold; color: navy"));

    buildFocusOrder();
    // Leaving any of the three writes the shift row.
    for (QWidget *field : {static_cast<QWidget *>(edNSMBUKTS), static_cast<QWidget *>(ComBoxOper),
                           static_cast<QWidget *>(ComBoxOper2)})
        field->installEventFilter(this);
}

// Enter hands the focus on along the header and into the panels. Each panel built takes its
// place right after the header, in front of the panels built before it.
void TfMain::buildFocusOrder()
{
    // Rebuilding drops the previous chain first, so each call leaves one chain.
    delete m_headerFocus;
    m_headerFocus = new FocusChain(this);
    m_headerFocus->append(edNSMBUKTS, FocusChain::Enter);
    m_headerFocus->append(ComBoxOper, FocusChain::Enter);
    m_headerFocus->append(ComBoxOper2, FocusChain::Enter);
    // Walking down from the highest panel number means that with three panels Enter runs header,
    // panel 3, panel 2, panel 1; empty panel slots are skipped.
    for (int i = kassPanelCount; i >= 1; --i)
        if (kassPanels[i])
            for (QWidget *control : kassPanels[i]->focusOrder())
                m_headerFocus->append(control);
    closeTabOrder();
}

// Tab goes on from the panels through the bags to the shift's two buttons, the new-shift or
// archive choice and the list of shifts, and from there round to the header: every enabled
// control of the window is reached from the keyboard, and none without a visible mark.
void TfMain::closeTabOrder()
{
    // The loop ends at panel 1, so the Tab order goes on from the last control of the
    // lowest-numbered panel present, or from ComBoxOper2 when there is none.
    QWidget *lastOfPanels = ComBoxOper2;
    for (int i = kassPanelCount; i >= 1; --i)
        if (kassPanels[i])
            lastOfPanels = kassPanels[i]->focusOrder().constLast();
    QList<QWidget *> order{lastOfPanels};
    // Bags 1 to kvitCount each add their number, sum and delete button in that order.
    for (int i = 1; i <= kvitCount; ++i)
        order << kvitBoxes[i]->memoNKv << kvitBoxes[i]->memoSum << kvitBoxes[i]->btnDel;
    order << btnDataAccept << btnDataBackToEdit << rbNewShift << rbArchive << dbgDOVRA;
    chainTabOrder(order);
}

void TfMain::buildControlTotals()
{
    gbKONTROLcommon = placed(new QGroupBox(QStringLiteral("Общий контроль (итого)        РУБ.КОП"),
                                           pnlDovraRed),
                             QStringLiteral("gbKONTROLcommon"), 995, 34, 293, 182);
    // Each row yields a caption and a read-only field; adding a row here lengthens the box and
    // moves the buttons down.
    struct TotalRow
    {
        QLineEdit **field;
        const char *name;
        const char *caption;
    };
    const TotalRow rows[] = {
        {&MemoVNOScommon, "MemoVNOScommon", "ВНОС ОБЩИЙ"},
        {&MemoVINOScommon, "MemoVINOScommon", "ВЫНОС ОБЩИЙ"},
        {&MemoINKASScommon, "MemoINKASScommon", "ИНКАССАЦИИ (Z)"},
        {&MemoINKASSKorrcommon, "MemoINKASSKorrcommon", "В Т.Ч. КОРРЕКТИР."},
        {&MemoKONTROL, "MemoKONTROL", "КОНТРОЛЬ"},
        {&MemoNalOSTATOKcommon, "MemoNalOSTATOKcommon", "ОБЩ. ОСТАТОК НАЛ"},
    };
    int top = 18;
    for (const TotalRow &row : rows) {
        auto *label = caption(gbKONTROLcommon, QString::fromUtf8(row.caption), 8, top + 3);
        *row.field = placed(new QLineEdit(gbKONTROLcommon), QString::fromUtf8(row.name), 150, top, 135, 21);
        (*row.field)->setReadOnly(true);
        (*row.field)->setAlignment(Qt::AlignRight);
        (*row.field)->setFocusPolicy(Qt::NoFocus);
        // The KONTROL row's caption is kept in lblKONTROL and given its own object name below.
        if (row.field == &MemoKONTROL)
            lblKONTROL = label;
        top += 23;
    }
    lblKONTROL->setObjectName(QStringLiteral("lblKONTROL"));
    // With six rows top ends at 18 + 6 × 23 = 156: the box becomes 226 high and the two 28-pixel
    // buttons sit at 160 and 192, ending at 220.
    gbKONTROLcommon->resize(gbKONTROLcommon->width(), top + 70);
    btnDataAccept = placed(new QPushButton(QStringLiteral("ПРИНЯТЬ ДАННЫЕ СМЕНЫ"), gbKONTROLcommon),
                           QStringLiteral("btnDataAccept"), 8, top + 4, 277, 28);
    btnDataBackToEdit = placed(new QPushButton(QStringLiteral("РЕДАКТИРОВАТЬ СМЕНУ"), gbKONTROLcommon),
                               QStringLiteral("btnDataBackToEdit"), 8, top + 36, 277, 28);
    // An enabled accept button is what shiftCompleteOrAccepted counts as a complete shift.
    btnDataAccept->setEnabled(false);
    btnDataBackToEdit->setEnabled(false);
    connect(btnDataAccept, &QPushButton::clicked, this, &TfMain::btnDataAcceptClick);
    connect(btnDataBackToEdit, &QPushButton::clicked, this, &TfMain::btnDataBackToEditClick);
}

void TfMain::buildDocumentBar()
{
    pnCallDocuments = new QWidget;
    pnCallDocuments->setObjectName(QStringLiteral("pnCallDocuments"));
    pnCallDocuments->setFixedHeight(documentButtonHeight + 8);
    QFont small = pnCallDocuments->font();
    small.setPointSize(8);
    pnCallDocuments->setFont(small);
    int left = 4;
    for (const auto &[text, document] : documentButtons) {
        auto *button = new QPushButton(text, pnCallDocuments);
        button->setGeometry(left, 4, documentButtonWidth, documentButtonHeight);
        button->setFocusPolicy(Qt::NoFocus);
        // The document a button produces comes with its form; until then it cannot be pressed.
        button->setEnabled(findDocument(document) != nullptr);
        connectDocumentButton(button, document);
        // m_documentButtons maps each name to its button, which documentButtonClicked passes to
        // outputForSender.
        m_documentButtons.insert(document, button);
        left += documentButtonWidth;
    }
}

void TfMain::buildMenu()
{
    QMenu *requisites = menuBar()->addMenu(QStringLiteral("РЕКВИЗИТЫ"));
    // Only these two items are shown or hidden by setReferenceEditors.
    m_requisitesItems = {
        requisites->addAction(QStringLiteral("ИЗМЕНИТЬ"), this, [this] { openGuarded(m_requisitesEditor); }),
        requisites->addAction(QStringLiteral("ПЕЧАТАТЬ"), this, &TfMain::mREKVIZITprnClick)};
    requisites->addAction(QStringLiteral("РЕЗЕРВ"), this, &TfMain::setBackupDir);
    requisites->addAction(QStringLiteral("ВЫХОД"), this, [this] {
        // A figure being typed is stored before haltProcess(0) is called; this path does not pass
        // through closeEvent.
        leaveFocusedField();
        haltProcess(0);
    });
    m_operatorsMenu = menuBar()->addMenu(QStringLiteral("ОПЕРАТОРЫ"));
    // Both items open the same operators editor, with the password window centred first.
    for (const char *item : {"НОВЫЙ", "КОРРЕКЦИЯ"})
        m_operatorsMenu->addAction(QString::fromUtf8(item), this,
                                   [this] { openGuarded(m_operatorsEditor, true); });
    m_registersMenu = menuBar()->addMenu(QStringLiteral("КАССА"));
    // Both items open the same registers editor, without centring the password window.
    for (const char *item : {"ДОБАВИТЬ КАССУ", "ПОМЕНЯТЬ ККМ"})
        m_registersMenu->addAction(QString::fromUtf8(item), this, [this] { openGuarded(m_registersEditor); });
    // Until the editors exist (setReferenceEditors).
    for (QAction *item : std::as_const(m_requisitesItems))
        item->setVisible(false);
    m_operatorsMenu->setEnabled(false);
    m_registersMenu->setEnabled(false);
    m_passwordMenu = menuBar()->addMenu(QStringLiteral("ПАРОЛЬ"));
    m_passwordMenu->addAction(QStringLiteral("ИЗМЕНИТЬ"), this, [this] {
        if (m_passwordWindow)
            m_passwordWindow->changePassword();
    });
    m_passwordMenu->setEnabled(false); // until the password window exists
    // addDocumentItems skips unknown documents, so a menu with none of its documents ends up empty
    // and disabled.
    addDocumentMenu(QStringLiteral("БЛАНКИ"), blankMenuItems);
    addDocumentMenu(QStringLiteral("ТИТ/ЛИСТЫ"), titlePageMenuItems);
    menuBar()->addMenu(QStringLiteral("ЗА ПЕРИОД"))
        ->addAction(QStringLiteral("КАССОВАЯ КНИГА, ЖУРНАЛ КМ-4..."), this,
                    &TfMain::mPeriodDocumentsClick);
    // Beside the menus of documents: the shift's documents as one file rather than on paper.
    menuBar()->addMenu(QStringLiteral("PDF"))
        ->addAction(QStringLiteral("ВСЯ СМЕНА В PDF"), this, &TfMain::saveShiftPdf)
        ->setObjectName(QStringLiteral("mShiftPdf"));
    QMenu *help = menuBar()->addMenu(QStringLiteral("ПОМОЩЬ"));
    help->addAction(QStringLiteral("О ПРОГРАММЕ"), this, [this] {
        if (m_about)
            m_about->exec();
    });
    // Missing help documents are left out, and the help menu stays enabled for О ПРОГРАММЕ.
    addDocumentItems(help, {{"ПОРЯДОК ОТЧЕТА", "procedure"}, {"ИНСТРУКЦИЯ", "instruction"}});
}

void TfMain::addDocumentMenu(const QString &title, const QList<std::pair<QString, QString>> &items)
{
    QMenu *menu = menuBar()->addMenu(title);
    addDocumentItems(menu, items);
    menu->setEnabled(!menu->isEmpty());
}

// Menu items preview their documents; an item whose document does not exist yet is left out.
void TfMain::addDocumentItems(QMenu *menu, const QList<std::pair<QString, QString>> &items)
{
    for (const auto &[caption, name] : items) {
        if (findDocument(name)) {
            // name is captured by value, since the action outlives the loop variable.
            menu->addAction(caption, this,
                            [this, name] { runDocument(name, OutputMode::Preview); });
        }
    }
}

DocumentContext TfMain::documentContext()
{
    // An activeKass outside 1..maxKassPanels gives no panel, and the Z id passed on is then 0.
    const TZOtchet *panel = activeKass >= 1 && activeKass <= maxKassPanels ? kassPanels[activeKass]
                                                                           : nullptr;
    const ShiftTexts shift{edNSMBUKTS->text(),
                           edSMDate->text(),
                           ComBoxOper->currentText(),
                           ComBoxOper2->currentText(),
                           memoDateINKASS->text(),
                           memoSumINKASSvsekv->text(),
                           memoSumINKASSvsekvf->text(),
                           inkassBagList(),
                           MemoINKASScommon->text(),
                           MemoINKASSKorrcommon->text()};
    // Built afresh from the current field texts on each call; the last member is a callback that
    // calls updateRealSum.
    return {*m_dm, curIdDovra, activeKass, panel ? panel->getIdZ() : 0, lastOpenedZ, shift,
            [this] { updateRealSum(); }};
}

void TfMain::runDocument(const QString &name, OutputMode mode)
{
    const DocumentCommand *command = findDocument(name);
    // An unknown document name does nothing.
    if (!command)
        return;
    // Clearing the focus first makes the filtered field's FocusOut write the shift row before the
    // context reads it.
    leaveFocusedField();
    DocumentContext context = documentContext();
    outputDocument(*command, context, mode, this);
}

void TfMain::mPeriodDocumentsClick()
{
    leaveFocusedField();
    DocumentContext context = documentContext();
    showPeriodDocuments(context, this);
}

void TfMain::connectDocumentButton(QPushButton *button, const QString &name)
{
    button->setProperty(documentProperty, name);
    connect(button, &QPushButton::clicked, this, &TfMain::documentButtonClicked);
}

void TfMain::documentButtonClicked()
{
    const QString name = sender()->property(documentProperty).toString();
    // km3 goes to its own handler; every other document runs in the mode outputForSender picks
    // from the sender and its button.
    if (name == QLatin1String("km3"))
        btnKM3Click();
    else
        runDocument(name, outputForSender(sender(), m_documentButtons.value(name)));
}

bool TfMain::shiftCompleteOrAccepted() const
{
    const Table &shifts = m_dm->tabDOVRA;
    // Read from the shift table's current row; an empty table counts as not accepted.
    const bool accepted = !shifts.isEmpty() && shifts.field(QStringLiteral("smLocked")).asBoolean();
    return btnDataAccept->isEnabled() || accepted;
}

void TfMain::btnPrintZAllClick()
{
    leaveFocusedField();
    DocumentContext context = documentContext();
    printAll(context, activeKass == 1, shiftCompleteOrAccepted());
}

void TfMain::saveShiftPdf()
{
    leaveFocusedField();
    DocumentContext context = documentContext();
    QList<std::pair<int, qint32>> registers;
    // Panels 1 to kassPanelCount, each paired with its panel's Z id.
    for (int i = 1; i <= kassPanelCount; ++i)
        registers.append({i, kassPanels[i]->getIdZ()});
    const QList<RegisterDocuments> set = printAllOfShift(registers, shiftCompleteOrAccepted());
    savePdfAs(this, printJobName(QStringLiteral("Сменный отчет"), context, true),
              [&set, &context](const QString &fileName) {
                  return writePdf(prepareDocumentSet(set, context), fileName);
              });
}

void TfMain::showPlaceholder(QComboBox *list)
{
    // Since currentText then returns the prompt, an operator never chosen reaches documentContext
    // as chooseOperatorText.
    list->setCurrentIndex(-1);
    list->setEditText(chooseOperatorText);
}

// A figure is stored when its field is left. Choosing a menu item or closing the window does not
// leave the field by itself, so the field is left here first: nothing typed is lost at the end.
void TfMain::leaveFocusedField()
{
    // clearFocus sends FocusOut with a reason the event filter does not skip, so the field's row
    // is written.
    if (QWidget *field = QApplication::focusWidget())
        field->clearFocus();
}

void TfMain::closeEvent(QCloseEvent *event)
{
    leaveFocusedField();
    QMainWindow::closeEvent(event);
}

bool TfMain::eventFilter(QObject *watched, QEvent *event)
{
    // The arrows of the number field move along the window's Tab order, from its first stop back
    // to the last one too.
    if (watched == edNSMBUKTS && event->type() == QEvent::KeyPress) {
        // The keypad flag is masked off so the keypad arrows count too; any other modifier, e.g.
        // Shift+Up, leaves the key to the field.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            focusAlongTabOrder(edNSMBUKTS, key->key() == Qt::Key_Down);
            // Consumed, so the line edit does not also act on the arrow.
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // A list opening its drop-down or the window losing the desk is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Nothing is written before FormActivate has loaded the panels, i.e. while kassPanelCount
        // is still -1.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && m_dm
            && kassPanelCount >= 0)
            FromDovraToZ(watched);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfMain::event(QEvent *event)
{
    // m_waitForReturn stops a WindowActivate raised during FormActivate from running it again
    // inside itself.
    if (event->type() == QEvent::WindowActivate && !m_waitForReturn) {
        m_waitForReturn = true;
        FormActivate();
        m_waitForReturn = false;
    }
    return QMainWindow::event(event);
}

void TfMain::FormActivate()
{
    // Once the panels are built kassPanelCount is zero or more, so later activations return here.
    if (kassPanelCount >= 0 || !m_dm)
        return;
    m_dm->connectDatabase(m_iniFile);
    m_dbFileName = m_dm->dbFileName;
    checkKassZList();
    m_dm->tabFILIAL.first();
    setWindowTitle(QStringLiteral("ТРЕЛЬВАНДОР СМЕННЫХ ОТЧЕТОВ (АЗС № %1)")
                       .arg(m_dm->tabFILIAL.field(QStringLiteral("nAZS")).asInteger()));
    centreDialogs();
    // A re-entered run that gets here before kassPanelCount is set connects and centres again but
    // loads the grid and panels only once.
    if (dovraLoaded)
        return;
    dovraLoaded = true;

    // Each column: field name, caption, width, and optionally alignment.
    dbgDOVRA->setDataset(&m_dm->tabDOVRA,
                         {{"DovraDate", "ДАТА СМЕНЫ", 11, Qt::AlignCenter},
                          {"DovraNBUKTS", "НОМ. В БУК-ТС", 8},
                          {"ОПЕРАТОР", "ОПЕРАТОР", 35},
                          {"smLocked", "smLocked", 12},
                          {"idOperator2", "idOperator2", 15}});
    m_dm->tabDOVRA.last();
    fillOperatorLists();
    showLatestShift();

    // Clamped to 0..maxKassPanels; with no registers the count is 0, which still marks the
    // database as loaded.
    kassPanelCount = qBound(0, m_dm->registerCount(), maxKassPanels);
    kassPanelsAtBuild = kassPanelCount;
    buildKassPanels();
    activeKass = 1;

    // curIdDovra is above zero only when showLatestShift found an unlocked latest shift.
    if (curIdDovra > 0) {
        // The panels and the encashment; the encashment then places the focus and the totals.
        FromDovraToZGo();
    } else {
        ComBoxOper->setFocus();
        dovraControl();
    }
}

void TfMain::centreDialogs()
{
    for (const QPointer<QWidget> &dialog : std::as_const(m_dialogs)) {
        if (dialog)
            centreDialog(dialog);
    }
}

void TfMain::centreDialog(QWidget *dialog)
{
    // Centred by the window's own size: a 1300-wide window and a 401-wide dialog give 449.5, which
    // rounds to 450.
    dialog->move(roundHalfEven((width() - dialog->width()) / 2.0),
                 roundHalfEven((height() - dialog->height()) / 2.0));
}

void TfMain::fillOperatorLists()
{
    Query &operators = m_dm->adoqOPER;
    operators.refresh();
    operators.first();
    // At most maxOperators; operIds starts at 1, so list item k − 1 belongs to operIds[k].
    operCount = qMin(operators.recordCount(), maxOperators);
    for (int k = 1; k <= operCount; ++k) {
        const QString name = operators.field(QStringLiteral("OperatorFIO")).asString();
        ComBoxOper->addItem(name);
        ComBoxOper2->addItem(name);
        operIds[k] = operators.field(QStringLiteral("idOperator")).asInteger();
        operators.next();
    }
    showPlaceholder(ComBoxOper);
    showPlaceholder(ComBoxOper2);
}

void TfMain::showLatestShift()
{
    Query &latest = m_dm->adoqSMposledn;
    // No shift, or a locked latest one, leaves curIdDovra 0, and FormActivate then starts at
    // ComBoxOper with dovraControl.
    if (latest.isEmpty() || latest.field(QStringLiteral("smLocked")).asBoolean()) {
        curIdDovra = 0;
        return;
    }
    edNSMBUKTS->setText(latest.field(QStringLiteral("DovraNBUKTS")).asString());
    const QDate shiftDate = latest.field(QStringLiteral("dovraDate")).asDateTime().date();
    edSMDate->setText(shiftDate.toString(dateFormat));
    // >> when the shift's date lies before today, otherwise <<.
    btnSMDate->setText(shiftDate < QDate::currentDate() ? QStringLiteral(">>") : QStringLiteral("<<"));
    selectOpersInLists();
    curIdDovra = latest.field(QStringLiteral("iddovra")).asInteger();
}
