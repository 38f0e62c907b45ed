/*
 * Checks the main window's reference menus for the requisites, operators and registers editors. It
 * checks that their items are offered only when the editors are attached, that each editing item
 * asks for the password first and opens its editor only when the right password is accepted with
 * Enter, and that printing the requisites leaves that editor's window whole. Desk builds a station
 * and hands its main window the password window and the three editors before FormActivate.
 * Answerer polls every 10 ms for a modal window, so it is created before an item is triggered and
 * acts while that window waits.
 */
#include "app/mainwindow.h"
#include "app/passwordwindow.h"
#include "platform/report/reportoutput.h"
#include "refdata/edfilialazs.h"
#include "refdata/edkkm.h"
#include "refdata/edpersonal.h"
#include "support/station.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// Matches the top-level menu text, then the action caption, both exactly; the first match wins,
// and null comes back when either text is absent.
QAction *menuItem(TfMain &main, const QString &menu, const QString &caption)
{
    for (QAction *group : main.menuBar()->actions())
        if (group->text() == menu)
            for (QAction *action : group->menu()->actions())
                if (action->text() == caption)
                    return action;
    return nullptr;
}

// The item is there to be chosen: shown, in a menu that can be opened.
bool offered(const QAction *item)
{
    // A null item, or one whose parent is no QMenu, counts as not offered, so a missing entry
    // fails the check instead of crashing.
    const auto menu = item ? qobject_cast<const QMenu *>(item->parent()) : nullptr;
    return menu && menu->isEnabled() && item->isVisible() && item->isEnabled();
}

// The demo station's main window with the password window and the three editors, created in
// the program's order.
struct Desk
{
    Desk()
    {
        // The windows are handed over before FormActivate; a Station that never gets these calls
        // keeps the editor items not offered.
        station.main->setPasswordWindow(&password);
        station.main->setReferenceEditors(&requisites, &operators, &registers);
        station.main->FormActivate();
    }

    QAction *item(const QString &menu, const QString &caption) { return menuItem(*station.main, menu, caption); }

    // Declared first, the station is built before the windows that take its main window and data
    // module, and it is destroyed after them.
    Station station;
    TfPWD password{station.main.get()};
    TfEdFILIALAZS requisites{station.dm.get(), station.main.get()};
    TfEdPersonal operators{station.dm.get(), station.main.get()};
    TfEdKKM registers{station.dm.get(), station.main.get()};
};

// Answers the modal windows as they come up: the password window as told, any other window is
// noted and closed.
class Answerer : public QObject
{
public:
    enum Answer { Right, Wrong, Cancelled };

    Answerer(TfPWD *password, Answer answer)
        : m_password(password)
        , m_answer(answer)
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, &Answerer::answer);
        m_poll.start();
    }

    QStringList opened;
    int passwordHeight = 0;
    bool saveEnabled = true;
    QPoint passwordPosition;

private:
    // Returns while no modal window is showing, so the timer keeps polling between windows.
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (modal != m_password) {
            opened << modal->objectName();
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        // Height, save button and position are taken before the text is typed, showing how the
        // menu item prepared the window.
        passwordHeight = m_password->height();
        saveEnabled = m_password->btnPWDNEW->isEnabled();
        passwordPosition = m_password->pos();
        m_password->edPWD->setText(m_answer == Wrong ? QStringLiteral("qtr47") : TfPWD::builtInPassword);
        if (m_answer != Cancelled)
            QTest::keyClick(m_password->edPWD, Qt::Key_Return);
        // A wrong or cancelled answer must leave the window up, and it is then closed by reject.
        if (m_answer != Right) {
            QVERIFY(m_password->isVisible());
            m_password->reject();
        }
    }

    TfPWD *m_password;
    Answer m_answer;
    QTimer m_poll;
};

} // namespace

class TestReferenceMenus : public QObject
{
    Q_OBJECT

private slots:
    void theEditorsAreOfferedOnlyOnceTheyExist()
    {
        // The bare station never receives the editors, so each of the six items must be offered on
        // the desk and not on it.
        Station bare;
        Desk desk;
        for (const auto &[menu, caption] : {std::pair{"РЕКВИЗИТЫ", "ИЗМЕНИТЬ"}, {"РЕКВИЗИТЫ", "ПЕЧАТАТЬ"},
                                             {"ОПЕРАТОРЫ", "НОВЫЙ"}, {"ОПЕРАТОРЫ", "КОРРЕКЦИЯ"},
                                             {"КАССА", "ДОБАВИТЬ КАССУ"}, {"КАССА", "ПОМЕНЯТЬ ККМ"}}) {
            QVERIFY(offered(menuItem(*desk.station.main, menu, caption)));
            QVERIFY(!offered(menuItem(*bare.main, menu, caption)));
        }
    }

    // Every editor item asks for the password first, in check mode, and opens its editor only
    // when the password was accepted with Enter.
    void theEditorsOpenOnlyAfterThePassword_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("answer");
        const QList<std::tuple<const char *, const char *, const char *>> items = {
            {"РЕКВИЗИТЫ", "ИЗМЕНИТЬ", "fEdFILIALAZS"}, {"ОПЕРАТОРЫ", "НОВЫЙ", "fEdPersonal"},
            {"ОПЕРАТОРЫ", "КОРРЕКЦИЯ", "fEdPersonal"}, {"КАССА", "ДОБАВИТЬ КАССУ", "fEdKKM"},
            {"КАССА", "ПОМЕНЯТЬ ККМ", "fEdKKM"}};
        const QList<std::pair<const char *, Answerer::Answer>> answers = {
            {"right", Answerer::Right}, {"wrong", Answerer::Wrong}, {"cancelled", Answerer::Cancelled}};
        // Five items by three answers give fifteen rows, named like "ОПЕРАТОРЫ / НОВЫЙ, wrong".
        for (const auto &[menu, caption, editor] : items)
            for (const auto &[name, answer] : answers)
                QTest::addRow("%s / %s, %s", menu, caption, name)
                    << QString::fromUtf8(menu) << QString::fromUtf8(caption) << QString::fromLatin1(editor)
                    << int(answer);
    }
    void theEditorsOpenOnlyAfterThePassword()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, editor);
        QFETCH(int, answer);
        Desk desk;
        // Preset to the change height, an enabled save button and the corner, so the recorded
        // values prove the item reset all three.
        desk.password.setFixedHeight(TfPWD::changeHeight);
        desk.password.btnPWDNEW->setEnabled(true);
        desk.password.move(0, 0);
        Answerer answerer(&desk.password, Answerer::Answer(answer));
        desk.item(menu, caption)->trigger();
        // Only the right password may open a window besides the password window, and then exactly
        // the expected editor.
        QCOMPARE(answerer.opened, answer == Answerer::Right ? QStringList{editor} : QStringList{});
        QCOMPARE(answerer.passwordHeight, TfPWD::entryHeight);
        QVERIFY(!answerer.saveEnabled);
        if (menu == QStringLiteral("ОПЕРАТОРЫ")) {
            const QSize free = desk.station.main->size() - desk.password.size();
            // Centred in the main window: with 800x600 and 300x151, free is 500x449, giving (250,
            // 224) because 224.5 rounds to even.
            QCOMPARE(answerer.passwordPosition, QPoint(int(std::nearbyint(free.width() / 2.0)),
                                                       int(std::nearbyint(free.height() / 2.0))));
        }
    }

    void printingTheRequisitesLeavesTheWindowWhole()
    {
        Desk desk;
        // No modal window may come up, so printing asks for no password and opens no editor.
        Answerer answerer(&desk.password, Answerer::Right);
        PrintRecorder printed;
        desk.item("РЕКВИЗИТЫ", "ПЕЧАТАТЬ")->trigger();
        QVERIFY(answerer.opened.isEmpty());
        QCOMPARE(printed.documentNames(), QStringList{QStringLiteral("Реквизиты АЗС")});
        // The editor stays hidden while its entry labels and save button remain visible within it.
        QVERIFY(!desk.requisites.isVisible());
        for (QWidget *control : std::initializer_list<QWidget *>{desk.requisites.lblFILIALINP,
                                                                 desk.requisites.lblFILIALSAVE,
                                                                 desk.requisites.btnFILIALSAVE})
            QVERIFY(control->isVisibleTo(&desk.requisites));
    }
};

QTEST_MAIN(TestReferenceMenus)
#include "tst_referencemenus.moc"
