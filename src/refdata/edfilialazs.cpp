/*
 * Builds the modal requisites dialog from the formFields table. Each entry yields a caption and a
 * line edit or check box, bound through RowEditor to a column of tabFILIAL, placed on a scrolling
 * canvas and appended to the FocusChain. The confirm button is built by buildFooter beforehand,
 * because its entry only appends that button to the chain. Showing fills the fields from the row
 * and focuses the first one; confirming posts the row, and done cancels any edit and reopens the
 * table. The canvas, grabbed without the prompts and button, serves as the printed sheet.
 */
#include "edfilialazs.h"

#include "roweditor.h"
#include "db/datamodule.h"

#include "platform/jpeg/jpegimage.h"
#include "platform/report/reportoutput.h"
#include "platform/ui/canvasscrollarea.h"
#include "platform/ui/focuschain.h"
#include "platform/ui/messages.h"
#include "platform/ui/shrinktofit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

namespace {

// Text and Number become line edits, Check a check box; Confirm stands for the save button that
// already exists.
enum class Kind { Text, Number, Check, Confirm };
enum class Hint { None, Name, Position, ManagerPosition };

// One control of the window, in tab order, at its place on the window.
struct FormField
{
    const char *label;
    const char *name;
    const char *column;
    Kind kind;
    // Length limit for Text fields; Number, Check and Confirm entries leave it 0 and it is not
    // used for them.
    int maxLength;
    // The y of both caption and control; a hint, if any, goes right below, at top + fieldHeight.
    int top;
    Hint hint = Hint::None;
    // The defaults put the caption at the left margin and the field from x 185 to 640, the layout
    // most rows use.
    int labelLeft = 12;
    int left = 185;
    int width = 455;
};

constexpr int fieldHeight = 22;
// The upper bound passed to bindNumber for the station number, the largest 16-bit signed integer.
constexpr int largestStationNumber = 32767;

// The entry order is the focus order. The Confirm entry sits between УПРАВЛЯЮЩИЙ and БУХГАЛТЕР, so
// Enter reaches the button there, and its top of 0 is never used.
const FormField formFields[] = {
    {"РБЕ", "dbeRBE", "nazvRBE", Kind::Text, 31, 96},
    {"ФИЛИАЛ", "dbeFILIAL", "FILIAL", Kind::Text, 31, 122},
    {"ТЕЛ.", "dbeTEL", "telRBE", Kind::Text, 63, 148},
    // The longest two run from their short captions over the whole width of the window.
    {"АДРЕС", "dbeAdresRBE", "adresRBE", Kind::Text, 127, 174, Hint::None, 12, 65, 575},
    {"ОКПО", "dbeOKPO", "OKPO", Kind::Text, 8, 200, Hint::None, 12, 185, 90},
    {"ИНН", "dbeINN", "INN", Kind::Text, 10, 200, Hint::None, 300, 340, 110},
    {"ОКПД", "dbeOKDP", "OKDP", Kind::Text, 7, 200, Hint::None, 475, 525, 115},
    {"БАНК", "dbeBANK", "BANK", Kind::Text, 100, 226, Hint::None, 12, 65, 575},
    {"БИК", "DBEdit1", "BIK", Kind::Text, 10, 252, Hint::None, 12, 185, 100},
    {"Р/с", "dbeRSchet", "RSchet", Kind::Text, 25, 252, Hint::None, 300, 330, 310},
    {"К/с", "dbeKSchet", "KSchet", Kind::Text, 25, 278, Hint::None, 300, 330, 310},
    {"РУКОВОДИТЕЛЬ", "dbeRUKFIO", "RUKFIO", Kind::Text, 63, 310, Hint::Name},
    {"ДОЛЖНОСТЬ", "dbeRUKDOLJN", "RUKDOLJN", Kind::Text, 63, 352, Hint::Position},
    {"ГЛАВНЫЙ БУХГАЛТЕР", "DBEdit2", "GLBUHFIO", Kind::Text, 63, 394, Hint::Name},
    {"ДОЛЖНОСТЬ", "DBEdit3", "GLBUHDOLJN", Kind::Text, 63, 436, Hint::Position},
    {"АЗС №", "dbeAZSN", "nAZS", Kind::Number, 0, 480, Hint::None, 12, 185, 60},
    {"ОПЕРАЦИОННАЯ СИСТЕМА", "DBCheckBox1", "LINUX", Kind::Check, 0, 480, Hint::None, 300, 470, 80},
    {"УПРАВЛЯЮЩИЙ", "dbeUPRAVFIO", "UPRAVFIO", Kind::Text, 63, 510, Hint::Name},
    {"", "btnFILIALSAVE", "", Kind::Confirm, 0, 0},
    {"БУХГАЛТЕР", "dbeBUHGALTER", "BUHGALTER", Kind::Text, 63, 552, Hint::Name},
    {"ДИРЕКТОР", "DBEdit4", "DIREKTOR", Kind::Text, 63, 594, Hint::Name},
    {"ДОЛЖНОСТЬ", "dbeUpravDoljnost", "UPRAVDOLJN", Kind::Text, 63, 636, Hint::ManagerPosition},
};

// buildFields asks only for hints other than None; None yields an empty string.
QString hintText(Hint hint)
{
    switch (hint) {
    case Hint::Name:
        return QStringLiteral("фамилия, имя отчество");
    case Hint::Position:
        return QStringLiteral("должность, указываемая в отчетных документах АЗС");
    case Hint::ManagerPosition:
        return QStringLiteral("должность, указываемая в отчетных документах АЗС (управляющий, мастер)");
    case Hint::None:
        break;
    }
    return {};
}

// Makes the 7-point hint lines placed under the name and position fields.
QLabel *smallCentredLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(7);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}

QLabel *boldLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    // buildFooter appends "; color: maroon" to this sheet, so it has to stay a plain list of
    // declarations.
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    label->setGeometry(geometry);
    return label;
}

} // namespace

TfEdFILIALAZS::TfEdFILIALAZS(TfDM *dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dm(dm)
    , m_row(new RowEditor(dm->tabFILIAL, this))
    , m_focus(new FocusChain(this))
{
    setObjectName(QStringLiteral("fEdFILIALAZS"));
    setWindowTitle(QStringLiteral("РЕКВИЗИТЫ, ТЕЛЕФОНЫ, РУКОВОДСТВО ФИЛИАЛА И АЗС"));
    setModal(true);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("requisitesCanvas"));
    // Taller than a laptop's screen once the title bar is added: there the window scrolls.
    CanvasScrollArea::fillWindow(this, m_canvas, QSize(windowWidth, windowHeight));

    imageLabel = new QLabel(m_canvas);
    imageLabel->setObjectName(QStringLiteral("imageLabel"));
    // The top-left corner of the window holds an 81-by-80 picture decoded from a resource.
    imageLabel->setGeometry(10, 8, 81, 80);
    imageLabel->setPixmap(QPixmap::fromImage(decodeJpegFile(QStringLiteral(":/refdata/images/station.jpg"))));
    auto *heading = boldLabel(m_canvas, QStringLiteral("РЕКВИЗИТЫ, ТЕЛЕФОНЫ,\nРУКОВОДСТВО ФИЛИАЛА И АЗС"),
                              QRect(110, 22, 400, 44));
    QFont headingFont = heading->font();
    headingFont.setPointSize(12);
    heading->setFont(headingFont);

    // buildFooter has to run first: on reaching the Confirm entry, buildFields appends
    // btnFILIALSAVE to the focus chain, and that pointer would still be null.
    buildFooter();
    buildFields();
}

TfEdFILIALAZS::~TfEdFILIALAZS() = default;

void TfEdFILIALAZS::buildFields()
{
    for (const FormField &entry : formFields) {
        const QString column = QString::fromUtf8(entry.column);
        if (entry.kind == Kind::Confirm) {
            m_focus->append(btnFILIALSAVE);
            continue;
        }
        auto *label = new QLabel(QString::fromUtf8(entry.label), m_canvas);
        // adjustSize gives the caption its natural width. The height is then set to fieldHeight,
        // so that the text centres vertically beside its control.
        label->adjustSize();
        label->setGeometry(entry.labelLeft, entry.top, label->width(), fieldHeight);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const QRect geometry(entry.left, entry.top, entry.width, fieldHeight);
        QWidget *control = nullptr;
        if (entry.kind == Kind::Check) {
            // formFields holds one Check entry, so DBCheckBox1 ends up pointing at the only check
            // box.
            DBCheckBox1 = new QCheckBox(QStringLiteral("LINUX"), m_canvas);
            m_row->bindCheck(DBCheckBox1, column);
            control = DBCheckBox1;
        } else {
            auto *field = new QLineEdit(m_canvas);
            if (entry.kind == Kind::Number)
                m_row->bindNumber(field, column, largestStationNumber);
            else
                m_row->bindText(field, column, entry.maxLength);
            // The field's font at this point becomes the largest one it will use.
            shrinkToFit(field);
            control = field;
        }
        control->setObjectName(QString::fromUtf8(entry.name));
        control->setGeometry(geometry);
        if (entry.hint != Hint::None)
            smallCentredLabel(m_canvas, hintText(entry.hint), QRect(entry.left, entry.top + fieldHeight, entry.width, 14));
        // Every field can be left with Enter or the up and down arrows; the button appended above
        // gets neither flag.
        m_focus->append(control, FocusChain::Enter | FocusChain::UpDown);
        // Ends as the first entry's field, dbeRBE, which showEvent focuses.
        if (!m_firstField)
            m_firstField = control;
    }
}

void TfEdFILIALAZS::buildFooter()
{
    // Two 18-pixel prompt lines, at y 682 and 700, each 629 pixels wide (653 − 24), with the
    // button below them.
    const QRect line(12, 682, windowWidth - 24, 18);
    lblFILIALINP = boldLabel(m_canvas, QStringLiteral("ВНЕСИТЕ ИЗМЕНЕНИЯ, ГДЕ ЭТО НЕОБХОДИМО,"), line);
    lblFILIALINP->setObjectName(QStringLiteral("lblFILIALINP"));
    lblFILIALSAVE = boldLabel(m_canvas, QStringLiteral("ПОДТВЕРДИТЕ И ВЫПОЛНИТЕ ПЕРЕЗАГРУЗКУ"),
                              line.translated(0, 18));
    lblFILIALSAVE->setObjectName(QStringLiteral("lblFILIALSAVE"));
    for (QLabel *prompt : {lblFILIALINP, lblFILIALSAVE}) {
        prompt->setAlignment(Qt::AlignCenter);
        prompt->setStyleSheet(prompt->styleSheet() + QStringLiteral("; color: maroon"));
    }
    btnFILIALSAVE = new QPushButton(QStringLiteral("ПОДТВЕРДИТЬ ИЗМЕНЕНИЯ"), m_canvas);
    btnFILIALSAVE->setObjectName(QStringLiteral("btnFILIALSAVE"));
    // Centred: (653 − 260) / 2 puts the button's left edge at 196.
    btnFILIALSAVE->setGeometry((windowWidth - 260) / 2, 724, 260, 30);
    connect(btnFILIALSAVE, &QPushButton::clicked, this, &TfEdFILIALAZS::btnFILIALSAVEClick);
}

void TfEdFILIALAZS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The fields are filled from the current row each time the window appears, before the first
    // field takes focus.
    m_row->showRow();
    m_firstField->setFocus(Qt::TabFocusReason);
}

void TfEdFILIALAZS::btnFILIALSAVEClick()
{
    // A failed post keeps the window open with the typed values.
    if (m_row->post())
        accept();
}

void TfEdFILIALAZS::done(int result)
{
    // Runs for accept and reject alike. Any edit not posted is cancelled, and an open table is
    // closed and opened again so that it is read anew.
    m_row->cancel();
    Table &requisites = m_dm->tabFILIAL;
    if (requisites.isOpen()) {
        requisites.close();
        requisites.open();
    }
    QDialog::done(result);
}

QImage TfEdFILIALAZS::requisitesSheet()
{
    // The fields are filled from the row first, so the sheet also shows data when the window has
    // never been shown.
    m_row->showRow();
    const QList<QWidget *> notPrinted = {lblFILIALINP, lblFILIALSAVE, btnFILIALSAVE};
    for (QWidget *control : notPrinted)
        control->hide();
    // The whole window as designed, also where a small screen shows only part of it.
    const QImage sheet = m_canvas->grab().toImage();
    // The hidden controls come back whether or not the window is on screen.
    for (QWidget *control : notPrinted)
        control->show();
    return sheet;
}

// The sheet comes out at the size the window has on screen, smaller only when the page is.
bool TfEdFILIALAZS::paintRequisites(QPrinter &printer)
{
    const QImage sheet = requisitesSheet();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The page's printable area, in printer device pixels.
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    // Printer pixels per screen pixel: at 600 dpi against a logical 96 dpi, the scale is 6.25, so
    // the 653-by-768 sheet would take about 4081 by 4800 printer pixels.
    const double scale = double(printer.resolution()) / logicalDpiX();
    // Dividing by the device pixel ratio turns a grab from a high-density screen back into logical
    // pixels before scaling.
    QSizeF size = QSizeF(sheet.size()) / sheet.devicePixelRatio() * scale;
    if (size.width() > page.width() || size.height() > page.height())
        size.scale(page, Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF(0, 0), size), sheet);
    // The result of end tells whether the page was painted.
    return painter.end();
}

bool TfEdFILIALAZS::printRequisites()
{
    // printPages yields an empty string on success and otherwise the reason it failed, which is
    // shown and makes the call return false.
    const QString reason = printPages({QStringLiteral("Реквизиты АЗС")},
                                      [this](QPrinter &printer) { return paintRequisites(printer); });
    if (!reason.isEmpty())
        showError(QStringLiteral("%1\nРеквизиты АЗС не напечатаны.").arg(reason));
    return reason.isEmpty();
}
