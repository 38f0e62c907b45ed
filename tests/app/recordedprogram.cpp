// The program as a station starts it, with every message box written to standard output instead
// of shown: "error: TEXT" or "message: TEXT", line breaks in the text written as "\n". Once the
// first activation has built the shift view it writes "started: WINDOW TITLE". Tests start it as a
// child process in a station folder and read what it told the operator. With RECORDED_BACKUP_DIR
// in its environment, the folder picker, once shown, is answered with that folder.
#include "app/dirdialog.h"
#include "app/mainwindow.h"
#include "app/program.h"

#include "platform/ui/application.h"
#include "platform/ui/messages.h"

#include <QFileDialog>
#include <QTimer>

#include <cstdio>

namespace {

void writeLine(const char *kind, QString text)
{
    text.replace(u'\n', QStringLiteral("\\n"));
    std::printf("%s: %s\n", kind, text.toUtf8().constData());
    std::fflush(stdout);
}

class PrintedMessages : public MessageSink
{
public:
    void show(MessageKind kind, const QString &text) override
    {
        writeLine(kind == MessageKind::Error ? "error" : "message", text);
    }
};

// Confirms the folder in the picker as its OK button does.
bool answerPicker(const QString &folder)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *browser = qobject_cast<QFileDialog *>(window);
        if (!browser || browser->objectName() != TDirDialog::browserName || !browser->isVisible())
            continue;
        // Opened once, not selected: with no file selected or typed, the browser's choice is the
        // folder it shows, once it has read it in the background.
        if (!browser->property("answered").toBool()) {
            browser->setProperty("answered", true);
            browser->setDirectory(folder);
        }
        if (browser->selectedFiles() != QStringList{folder})
            return false;
        static_cast<QDialog *>(browser)->accept();
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    PrintedMessages messages;
    installMessageSink(&messages);
    QTimer watch;
    watch.callOnTimeout([&watch] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            const auto *main = qobject_cast<TfMain *>(window);
            if (main && main->kassPanelCount >= 0) {
                writeLine("started", main->windowTitle());
                watch.stop();
            }
        }
    });
    watch.start(50);
    const QString backupDir = qEnvironmentVariable("RECORDED_BACKUP_DIR");
    QTimer picker;
    picker.callOnTimeout([&picker, backupDir] {
        if (answerPicker(backupDir))
            picker.stop();
    });
    if (!backupDir.isEmpty())
        picker.start(50);
    return runProgram(app);
}
