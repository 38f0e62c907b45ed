/*
 * Tests the message functions in two ways: a MessageRecorder, which collects each showMessage and
 * showError call as a kind and text pair while it lives, and the default sink, reached by
 * installing a null sink, which shows a real QMessageBox. Recorders are scoped. A nested recorder
 * takes the messages while it lives, and the outer one gets them again once it is destroyed. The
 * box test answers the real box from a zero-delay timer, because the box blocks until it is
 * clicked.
 */
#include "platform/ui/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void recorderKeepsKindAndTextInOrder();
    void recordersNestAndRestore();
    void defaultSinkShowsModalBox_data();
    void defaultSinkShowsModalBox();
};

// Messages arrive in call order, each tagged by the function used: showMessage gives Information
// and showError gives Error. texts() is the same list without the kinds.
void TestMessages::recorderKeepsKindAndTextInOrder()
{
    MessageRecorder recorder;
    showMessage("Смена принята");
    showError("Нет связи с базой");

    const QList<QPair<MessageKind, QString>> expected{{MessageKind::Information, "Смена принята"},
                                                      {MessageKind::Error, "Нет связи с базой"}};
    QCOMPARE(recorder.messages(), expected);
    QCOMPARE(recorder.texts(), QStringList({"Смена принята", "Нет связи с базой"}));
}

// The outer recorder receives nothing while the inner one lives; once the inner one is destroyed,
// the next message goes to the outer, so its list holds only the later text.
void TestMessages::recordersNestAndRestore()
{
    MessageRecorder outer;
    {
        MessageRecorder inner;
        showMessage("внутри");
        QCOMPARE(inner.texts(), QStringList{"внутри"});
    }
    showMessage("снаружи");
    QCOMPARE(outer.texts(), QStringList{"снаружи"});
}

// Each row pairs the function to call with the icon the box must carry: showMessage gives
// Information and showError gives Critical.
void TestMessages::defaultSinkShowsModalBox_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<QMessageBox::Icon>("icon");

    QTest::newRow("information") << false << QMessageBox::Information;
    QTest::newRow("error") << true << QMessageBox::Critical;
}

// The real box: parented to the active window, captioned with the program's name, modal.
void TestMessages::defaultSinkShowsModalBox()
{
    QFETCH(bool, error);
    QFETCH(QMessageBox::Icon, icon);

    QGuiApplication::setApplicationDisplayName("Трельвандор");
    QWidget window;
    window.show();
    window.activateWindow();
    // The window must be active before the box appears, because the box is expected to take the
    // active window as its parent.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    bool shown = false;
    QString text;
    QString caption;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    bool modal = false;
    // The zero-delay shot runs when an event loop next turns, which is inside the modal box's own
    // loop; it records the box and clicks Ok so the showing call returns. If no modal box is
    // active then, nothing is recorded and shown stays false.
    QTimer::singleShot(0, this, [&] {
        auto seen = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!seen)
            return;
        shown = true;
        text = seen->text();
        caption = seen->windowTitle();
        seenIcon = seen->icon();
        parent = seen->parentWidget();
        modal = seen->isModal();
        seen->button(QMessageBox::Ok)->click();
    });

    // The real box, answered above, instead of the test programs' sink that fails on any box.
    MessageSink *const testSink = installMessageSink(nullptr);
    if (error)
        showError("Ошибка записи");
    else
        showMessage("Ошибка записи");
    // The previous sink is put back before any check, so a failing comparison below cannot leave
    // the real box in place.
    installMessageSink(testSink);

    QVERIFY2(shown, "no message box was shown");
    QCOMPARE(text, QString("Ошибка записи"));
    QCOMPARE(caption, QString("Трельвандор"));
    QCOMPARE(seenIcon, icon);
    QCOMPARE(parent, &window);
    QVERIFY(modal);
}

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
