// A box that no MessageRecorder takes fails the running test at once, naming its text, instead
// of waiting under the offscreen platform for a click. This program is expected to fail: CTest
// passes it when its output shows that failure, and a box that waited would run into the
// timeout.
#include "platform/ui/messages.h"

#include <QTest>

class TestUnrecordedBox : public QObject
{
    Q_OBJECT

private slots:
    void anErrorBoxFailsTheTest()
    {
        showError(QStringLiteral("Ящик, который никто не записал"));
        QVERIFY(true); // reached: the box did not wait
        qInfo("went on after the box");
    }
};

QTEST_MAIN(TestUnrecordedBox)
#include "tst_unrecordedbox.moc"
