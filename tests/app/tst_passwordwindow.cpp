/*
 * Tests the password window TfPWD of a main window built from a dovra.ini in a temporary folder.
 * Desk prepares that folder, optionally with a stored password, and opens the window the way its
 * callers do; accepts() types a password, presses Return and reports whether the window let the
 * user in. The cases cover the built-in password beside a stored one, case and trailing blanks,
 * and closing without Return. They also cover the change mode, where a correct old password
 * enlarges the window and the two new entries must match before the new password reaches the ini
 * and pwdStr. A save that fails is reported and keeps the old password, and an empty password can
 * be set.
 */
#include "app/mainwindow.h"
#include "app/passwordwindow.h"
#include "support/unprivileged.h"

#include "platform/ui/messages.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The password window of a main window whose dovra.ini may hold a password.
class Desk
{
public:
    // A null storedPassword writes no key at all, while an empty non-null one writes an empty key.
    explicit Desk(const QString &storedPassword = QString())
        : ini(QDir(dir.path()).filePath("dovra.ini"))
    {
        if (!storedPassword.isNull())
            ini.writeString("PASSWORD", "pwdstr", storedPassword);
        ini.writeString("common", "backup_dir", dir.path());
        // The password window gets the main window as its Qt parent, so it is deleted with main.
        main = std::make_unique<TfMain>(ini.fileName());
        window = new TfPWD(main.get());
    }

    // Shows the window in a mode, as its callers do, without entering its own event loop.
    void open(bool changeMode)
    {
        // The height is reset on each open because a change-mode entry enlarges the window; the
        // result is reset so that an Accepted left by an earlier accepts() cannot be read again.
        window->setFixedHeight(TfPWD::entryHeight);
        window->btnPWDNEW->setEnabled(changeMode);
        window->FormActivate();
        window->setResult(QDialog::Rejected);
        window->show();
    }
    void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    bool accepts(const QString &password)
    {
        open(false);
        enter(window->edPWD, password);
        // A correct password must both set pwdOk and accept the dialog.
        return window->pwdOk && window->result() == QDialog::Accepted;
    }

    // Declared before ini, so the folder exists when ini's path is built in the constructor.
    QTemporaryDir dir;
    IniFile ini;
    std::unique_ptr<TfMain> main;
    TfPWD *window = nullptr;
};

} // namespace

class TestPasswordWindow : public QObject
{
    Q_OBJECT

private slots:
    void checkMode_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // With no stored key only the built-in password opens; a stored password does not turn the
        // built-in one off.
        QTest::newRow("no key, the built-in one") << QString() << "qtr48" << true;
        QTest::newRow("no key, something else") << QString() << "qtr49" << false;
        QTest::newRow("the stored one") << "Смена1" << "Смена1" << true;
        QTest::newRow("the built-in one beside a stored one") << "Смена1" << "qtr48" << true;
        QTest::newRow("case counts") << "Смена1" << "смена1" << false;
        QTest::newRow("blanks count") << "Смена1" << "Смена1 " << false;
    }
    void checkMode()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        Desk desk(stored);
        QCOMPARE(desk.accepts(typed), accepted);
        // A refusal shows the error label and keeps the window open. Acceptance hides the window
        // and clears the field.
        QCOMPARE(desk.window->lblPWDcor->isVisibleTo(desk.window), !accepted);
        QCOMPARE(desk.window->isVisible(), !accepted);
        if (accepted)
            QVERIFY(desk.window->edPWD->text().isEmpty());
    }

    void closingWithoutEnterOpensNothing()
    {
        Desk desk;
        desk.open(false);
        QTest::keyClicks(desk.window->edPWD, "qtr48");
        // The built-in password is typed but Return is never pressed, so closing must not count as
        // a login.
        desk.window->reject();
        QVERIFY(!desk.window->pwdOk);
    }

    void changingThePassword()
    {
        Desk desk("старый");
        desk.open(true);
        // The window grows to the change height only after the old password is confirmed with
        // Return.
        QCOMPARE(desk.window->height(), TfPWD::entryHeight);
        desk.enter(desk.window->edPWD, "старый");
        QCOMPARE(desk.window->height(), TfPWD::changeHeight);

        desk.window->edPWDNEW1->setText("новый");
        // Two different new entries show lblPWDeq, keep the window open and leave the password as
        // it was.
        desk.window->edPWDNEW2->setText("новый2");
        desk.window->btnPWDNEWClick();
        QVERIFY(desk.window->lblPWDeq->isVisibleTo(desk.window));
        QVERIFY(desk.window->isVisible());
        QCOMPARE(desk.main->pwdStr(), QStringLiteral("старый"));

        desk.window->edPWDNEW2->setText("новый");
        desk.window->btnPWDNEWClick();
        QVERIFY(!desk.window->isVisible());
        QCOMPARE(desk.main->pwdStr(), QStringLiteral("новый"));
        // The new password is written to the ini as well as held by the main window.
        QCOMPARE(desk.ini.readString("PASSWORD", "pwdstr", QString()), QStringLiteral("новый"));

        // After the change the new password and the built-in one open the window, and the old one
        // no longer does.
        QVERIFY(desk.accepts("новый"));
        QVERIFY(desk.accepts("qtr48"));
        QVERIFY(!desk.accepts("старый"));
    }

    void savingWithAWrongOldPasswordChangesNothing()
    {
        Desk desk("старый");
        desk.open(true);
        // The old password was never confirmed, and the field holds a wrong one; saving shows
        // lblPWDcor and changes neither the window's password nor the file.
        desk.window->edPWD->setText("неверный");
        desk.window->edPWDNEW1->setText("новый");
        desk.window->edPWDNEW2->setText("новый");
        desk.window->btnPWDNEWClick();
        QVERIFY(desk.window->lblPWDcor->isVisibleTo(desk.window));
        QCOMPARE(desk.main->pwdStr(), QStringLiteral("старый"));
        QCOMPARE(desk.ini.readString("PASSWORD", "pwdstr", QString()), QStringLiteral("старый"));
    }

    // A station folder the user may read but not write: the box says the password was not saved,
    // the old one stays in force and in the file, and the window stays open for another try.
    void aPasswordThatCannotBeSavedIsReported()
    {
        Desk desk("старый");
        QFile iniFile(desk.ini.fileName());
        QVERIFY(iniFile.open(QIODevice::ReadOnly));
        // The ini's bytes are kept so the file can be proved untouched, and the folder is then
        // made read-only for everyone.
        const QByteArray before = iniFile.readAll();
        iniFile.close();
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(desk.dir.path(), readOnly));
        desk.open(true);
        desk.enter(desk.window->edPWD, "старый");
        desk.window->edPWDNEW1->setText("новый");
        desk.window->edPWDNEW2->setText("новый");
        MessageRecorder messages;
        {
            // Root writes into any folder, so the save runs as an unprivileged user, and ok()
            // confirms the switch succeeded.
            AsUnprivilegedUser user;
            QVERIFY(user.ok());
            desk.window->btnPWDNEWClick();
        }
        // Owner write permission is restored so the temporary folder can be removed at the end.
        QFile::setPermissions(desk.dir.path(), readOnly | QFile::WriteOwner);

        QCOMPARE(messages.texts().size(), 1);
        const QString text = messages.texts().constFirst();
        QVERIFY2(text.startsWith(QStringLiteral("Новый пароль не сохранён.")), qPrintable(text));
        QVERIFY2(text.contains(desk.ini.fileName()), qPrintable(text));
        QCOMPARE(desk.main->pwdStr(), QStringLiteral("старый"));
        QVERIFY(iniFile.open(QIODevice::ReadOnly));
        QCOMPARE(iniFile.readAll(), before);
        QVERIFY(desk.window->isVisible());
        QVERIFY(!desk.accepts("новый"));
        QVERIFY(desk.accepts("старый"));
    }

    void anEmptyPasswordCanBeSetAndUsed()
    {
        Desk desk;
        desk.open(true);
        // The built-in password confirms the change while both new fields are left empty and
        // therefore equal, so an empty password is saved, and an empty entry then opens the
        // window.
        desk.enter(desk.window->edPWD, "qtr48");
        desk.window->btnPWDNEWClick();
        QCOMPARE(desk.main->pwdStr(), QString());
        QVERIFY(desk.accepts(QString()));
    }
};

QTEST_MAIN(TestPasswordWindow)
#include "tst_passwordwindow.moc"
