/*
 * Asks for the access password in a modal window, in one of two modes. checkPassword only verifies
 * the password, while changePassword verifies it and then asks for a new one twice. The enabled
 * state of btnPWDNEW tells the key filter which mode is running. Enter in any of the three fields
 * compares the current password with the owner's stored one and with the built-in one. A new
 * password is handed to the owner, who keeps it in dovra.ini.
 */
#include "passwordwindow.h"

#include "formlayout.h"
#include "mainwindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fixed width of the window; each field spans it less a 20-pixel margin on each side.
constexpr int windowWidth = 260;

QLabel *redLabel(QWidget *parent, const QString &text, int top)
{
    QLabel *label = caption(parent, text, 20, top);
    label->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // As wide as the text in the bold face it is shown in.
    label->adjustSize();
    label->hide();
    return label;
}

QLineEdit *maskedField(QWidget *parent, const QString &name, int top)
{
    auto *field = placed(new QLineEdit(parent), name, 20, top, windowWidth - 40, 24);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

} // namespace

TfPWD::TfPWD(TfMain *owner)
    : QDialog(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("fPWD"));
    setWindowTitle(QStringLiteral("ПАРОЛЬ"));
    setModal(true);

    caption(this, QStringLiteral("ВВЕДИТЕ ПАРОЛЬ"), 20, 12);
    edPWD = maskedField(this, QStringLiteral("edPWD"), 32);
    lblPWDcor = redLabel(this, QStringLiteral("НЕ КОРРЕКТНЫЙ ПАРОЛЬ"), 62);
    caption(this, QStringLiteral("ВВЕДИТЕ НОВЫЙ ПАРОЛЬ"), 20, 128);
    edPWDNEW1 = maskedField(this, QStringLiteral("edPWDNEW1"), 148);
    edPWDNEW2 = maskedField(this, QStringLiteral("edPWDNEW2"), 178);
    lblPWDeq = redLabel(this, QStringLiteral("НЕТ СОВПАДЕНИЯ"), 206);
    btnPWDNEW = placed(new QPushButton(QStringLiteral("СОХРАНИТЬ ПАРОЛЬ"), this),
                       QStringLiteral("btnPWDNEW"), 20, 230, windowWidth - 40, 28);
    btnPWDNEW->setAutoDefault(false);
    connect(btnPWDNEW, &QPushButton::clicked, this, &TfPWD::btnPWDNEWClick);
    for (QLineEdit *field : {edPWD, edPWDNEW1, edPWDNEW2})
        field->installEventFilter(this);
    setWindowHeight(entryHeight);
}

void TfPWD::setWindowHeight(int height)
{
    setFixedSize(windowWidth, height);
}

bool TfPWD::checkPassword()
{
    // Each start resets the height, so a window left at changeHeight by an earlier change opens in
    // the entry layout again; a disabled button marks check mode.
    setWindowHeight(entryHeight);
    btnPWDNEW->setEnabled(false);
    FormActivate();
    exec();
    return pwdOk;
}

void TfPWD::changePassword()
{
    setWindowHeight(entryHeight);
    btnPWDNEW->setEnabled(true);
    FormActivate();
    exec();
}

void TfPWD::FormActivate()
{
    // pwdOk starts false, so closing the window without a correct Enter reports failure.
    pwdOk = false;
    lblPWDcor->hide();
    lblPWDeq->hide();
    for (QLineEdit *field : {edPWD, edPWDNEW1, edPWDNEW2})
        field->clear();
    edPWD->setFocus();
}

// The password typed, compared exactly (case and blanks count) with the current one and with
// the built-in one.
bool TfPWD::checkEntry()
{
    pwdOk = edPWD->text() == m_owner->pwdStr() || edPWD->text() == builtInPassword;
    lblPWDcor->setVisible(!pwdOk);
    return pwdOk;
}

bool TfPWD::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // Any key resets the result, so Escape, which the dialog then treats as a rejection, leaves
    // checkPassword returning false. Keys other than Enter go on to the field.
    pwdOk = false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (checkEntry()) {
        if (!btnPWDNEW->isEnabled()) {
            edPWD->clear();
            accept();
        } else {
            setWindowHeight(changeHeight);
            edPWDNEW1->setFocus();
        }
    }
    // Enter is consumed whatever the result, so it never goes on to the dialog.
    return true;
}

void TfPWD::btnPWDNEWClick()
{
    // The current password is checked again because the button can be clicked without pressing
    // Enter. When setPwdStr returns false, the window stays open and the previous password stays
    // in force.
    if (!checkEntry())
        return;
    if (edPWDNEW1->text() != edPWDNEW2->text()) {
        lblPWDeq->show();
        return;
    }
    if (m_owner->setPwdStr(edPWDNEW1->text()))
        accept();
}
