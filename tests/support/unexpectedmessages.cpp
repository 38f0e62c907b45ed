// Linked into every test program: a box that no MessageRecorder takes would wait, under the
// offscreen platform, for a click that never comes, and the test would hang until CTest's
// timeout. This sink is installed before the first test instead of the boxes: it fails the
// running test, naming what the box said, and the code goes on as if the box had been closed.
// A test that wants the real box installs nullptr for as long as it answers the box itself.
#include "platform/ui/messages.h"

#include <QTest>

#include <cstdio>

namespace {

class FailOnUnexpectedMessage : public MessageSink
{
public:
    void show(MessageKind kind, const QString &text) override
    {
        const QByteArray what = (kind == MessageKind::Error ? QByteArrayLiteral("error box")
                                                            : QByteArrayLiteral("message box"))
                                + " shown without a MessageRecorder: " + text.toUtf8();
        if (QTest::currentTestFunction()) {
            QTest::qFail(what.constData(), __FILE__, __LINE__);
            return;
        }
        // Outside a test function (a global object's destruction) there is no test to fail.
        std::fprintf(stderr, "%s\n", what.constData());
        std::fflush(stderr);
        std::abort();
    }
};

FailOnUnexpectedMessage failOnUnexpectedMessage;
const bool installed = (installMessageSink(&failOnUnexpectedMessage), true);

} // namespace
