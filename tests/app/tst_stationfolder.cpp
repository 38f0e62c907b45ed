// Which station folder the program works on: its own when it was copied into one, otherwise the
// one given with --station, the one remembered from the last start, or the one the first start
// asks for.
#include "app/stationdialog.h"
#include "app/stationfolder.h"
#include "db/datamodule.h"
#include "support/folderpicker.h"

#include "platform/ini/inifile.h"
#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers the question from a list, in turn, and leaves once the list runs out.
class AnsweringQuestion : public StationQuestion
{
public:
    // Records every missing folder it is asked about, then hands out the front answer. An empty
    // queue returns nullopt, so a test that queues nothing sees one question and no answer.
    std::optional<StationAnswer> ask(const QString &missingFolder) override
    {
        // The folder is recorded before the queue is checked, so a question the user leaves still
        // counts in asked.
        asked.append(missingFolder);
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }

    // Each queued answer is built as {newStation, folder}, as the tests below build them.
    QList<StationAnswer> answers;
    QStringList asked; // the missing folder told with every question
};

// makeStation makes a folder count as a station by writing dovra.ini into it, with the same
// connstr value that the new-station test later expects. It creates any missing parent folders
// first.
void makeStation(const QString &folder)
{
    // A failing QVERIFY here returns from this helper only, but it still marks the running test as
    // failed.
    QVERIFY(QDir().mkpath(folder));
    IniFile(QDir(folder).filePath(QStringLiteral("dovra.ini")))
        .writeString(QStringLiteral("DB"), QStringLiteral("connstr"),
                     QStringLiteral("Provider=SQLite;Data Source=$(FILENAME);"));
}

} // namespace

// Every test function and data row runs in a fresh temporary folder that is also the working
// folder, so a relative --station such as "station" resolves inside it.
class TestStationFolder : public QObject
{
    Q_OBJECT

private:
    // Replaced in cleanup, so no row sees folders or files left by another.
    QTemporaryDir m_dir;
    // Holds the working folder from before init, so cleanup can restore it.
    QString m_workingFolder;

    // A folder of the test by its name; empty for none.
    QString folder(const QString &name) const { return name.isEmpty() ? name : m_dir.filePath(name); }
    // Builds a new RememberedStation on the same path each time. A value read back therefore has
    // to come through config/station.ini, not from the object chooseStationFolder was given.
    RememberedStation remembered() const { return RememberedStation(folder("config/station.ini")); }

private slots:
    // Prepares two stations ("station" and "remembered", each with dovra.ini) and two plain
    // folders ("program" and "other") before each row.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_workingFolder = QDir::currentPath();
        // The --station option in the rows is relative, so it must resolve against this folder.
        QDir::setCurrent(m_dir.path());
        makeStation(folder("station"));
        makeStation(folder("remembered"));
        QVERIFY(QDir().mkpath(folder("program")));
        QVERIFY(QDir().mkpath(folder("other")));
    }

    // Restores the working folder before removing the temporary one, so the folder being removed
    // is not the current one.
    void cleanup()
    {
        QDir::setCurrent(m_workingFolder);
        QVERIFY(m_dir.remove());
        // remove() leaves m_dir unusable. A new QTemporaryDir gives the next row an empty folder
        // with another path.
        m_dir = QTemporaryDir();
    }

    // The rows give the order of the choice: the program's own folder when it holds dovra.ini,
    // then --station, then the remembered folder, then the question. Names are folders under the
    // temporary folder, and an empty name means none.
    void choosesTheFirstFolderThatApplies_data()
    {
        QTest::addColumn<bool>("programIsStation");
        QTest::addColumn<QString>("option"); // relative to the working folder
        QTest::addColumn<QString>("rememberedBefore");
        QTest::addColumn<QString>("answer"); // an existing station; empty: the user leaves
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("rememberedAfter");

        // The program folder is made a station here. It wins, programFlag is true, nothing is
        // asked, and the remembered folder stays as it was.
        QTest::newRow("own folder before all")
            << true << "station" << "remembered" << "other" << "program" << QStringList() << "remembered";
        // A valid --station is used and also replaces the remembered folder.
        QTest::newRow("--station before the remembered folder")
            << false << "station" << "remembered" << "other" << "station" << QStringList() << "station";
        QTest::newRow("remembered folder before the question")
            << false << "" << "remembered" << "other" << "remembered" << QStringList() << "remembered";
        // With nothing remembered, the question is told an empty missing folder, since folder("")
        // stays empty.
        QTest::newRow("asked when nothing is known")
            << false << "" << "" << "station" << "station" << QStringList{""} << "station";
        // "gone" is never created, so the remembered path is missing and is passed to the
        // question.
        QTest::newRow("asked when the remembered folder is gone")
            << false << "" << "gone" << "station" << "station" << QStringList{"gone"} << "station";
        // No answer is queued, so ask returns nullopt. The choice is empty, yet exitCode is still
        // 0 and nothing is remembered.
        QTest::newRow("the user leaves")
            << false << "" << "" << "" << "" << QStringList{""} << "";
    }

    void choosesTheFirstFolderThatApplies()
    {
        QFETCH(bool, programIsStation);
        QFETCH(QString, option);
        QFETCH(QString, rememberedBefore);
        QFETCH(QString, answer);
        QFETCH(QString, chosen);
        QFETCH(QStringList, asked);
        QFETCH(QString, rememberedAfter);
        if (programIsStation)
            makeStation(folder("program"));
        // Only non-empty names are remembered, so rows with "" start with no config/station.ini.
        if (!rememberedBefore.isEmpty())
            remembered().remember(folder(rememberedBefore));
        AnsweringQuestion question;
        // A queued answer has newStation false, so the answered folder must already hold
        // dovra.ini.
        if (!answer.isEmpty())
            question.answers.append({false, folder(answer)});

        const StationChoice choice = chooseStationFolder(folder("program"), option, remembered(), question);

        QCOMPARE(choice.folder, folder(chosen));
        QCOMPARE(choice.programFolder, programIsStation);
        // The exit code is 0 in every row, including the one where the user leaves.
        QCOMPARE(choice.exitCode, 0);
        // Names are mapped through folder(), so "" stays an empty string while other names become
        // absolute paths.
        QStringList expectedAsked;
        for (const QString &name : asked)
            expectedAsked.append(folder(name));
        QCOMPARE(question.asked, expectedAsked);
        // folder("") is empty, so an empty rememberedAfter expects no folder remembered.
        QCOMPARE(remembered().folder(), folder(rememberedAfter));
    }

    // "other" exists without dovra.ini, while "missing" does not exist. said is the fragment the
    // single message has to contain.
    void aStationOptionThatNamesNoStationEndsTheStart_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("said");
        QTest::newRow("a folder without dovra.ini") << "other" << "нет файла dovra.ini";
        QTest::newRow("no such folder") << "missing" << "не найдена";
    }

    // A --station that is not a station ends the start with exitCode 1 and one message. It falls
    // back neither to the remembered folder nor to the question, and leaves the remembered folder
    // unchanged.
    void aStationOptionThatNamesNoStationEndsTheStart()
    {
        QFETCH(QString, option);
        QFETCH(QString, said);
        remembered().remember(folder("remembered"));
        AnsweringQuestion question;
        // This answer would be a valid station. The empty asked list shows that it is never
        // reached.
        question.answers.append({false, folder("station")});
        MessageRecorder messages;

        const StationChoice choice = chooseStationFolder(folder("program"), option, remembered(), question);

        QVERIFY(choice.folder.isEmpty());
        QCOMPARE(choice.exitCode, 1);
        QCOMPARE(messages.texts().size(), 1);
        // The message must name the folder as an absolute path, so the relative option was
        // resolved against the working folder. QVERIFY2 prints the text on failure.
        QVERIFY2(messages.texts().constFirst().contains(folder(option))
                     && messages.texts().constFirst().contains(said),
                 qPrintable(messages.texts().constFirst()));
        QVERIFY(question.asked.isEmpty());
        QCOMPARE(remembered().folder(), folder("remembered"));
    }

    // A new station is made as the installation makes one: the delivered database beside a
    // dovra.ini that names it, in a folder made for it.
    void aNewStationIsMadeInTheAnsweredFolder()
    {
        AnsweringQuestion question;
        // The new folder has a non-ASCII name with a space, and its parent "new" does not exist
        // yet, so the whole path has to be created.
        question.answers.append({true, folder("new/АЗС 7")});

        // An empty option and nothing remembered lead straight to the question.
        const StationChoice choice = chooseStationFolder(folder("program"), {}, remembered(), question);

        const QDir station(folder("new/АЗС 7"));
        QCOMPARE(choice.folder, station.path());
        QVERIFY(QFile::exists(station.filePath(TfDM::defaultFileName)));
        // The "NO" default makes a missing key show up as a mismatch.
        QCOMPARE(IniFile(station.filePath("dovra.ini")).readString("DB", "connstr", "NO"),
                 QStringLiteral("Provider=SQLite;Data Source=$(FILENAME);"));
        QCOMPARE(remembered().folder(), station.path());
    }

    void aWrongAnswerIsSaidAndAskedAgain_data()
    {
        QTest::addColumn<bool>("newStation");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("said");
        QTest::newRow("an existing folder without dovra.ini")
            << false << "other" << "нет файла dovra.ini";
        // "file" is made as a plain file in the test, so no folder can be created beneath it.
        QTest::newRow("a new station where no folder can be made")
            << true << "file/station" << "не создана";
    }

    void aWrongAnswerIsSaidAndAskedAgain()
    {
        QFETCH(bool, newStation);
        QFETCH(QString, answer);
        QFETCH(QString, said);
        // The file is made for every row, but only the second row's answer points under it.
        QFile file(folder("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        AnsweringQuestion question;
        // The first answer is wrong and the second is valid. Expected: two questions, one message
        // about the first answer, and the valid folder chosen.
        question.answers.append({newStation, folder(answer)});
        question.answers.append({false, folder("station")});
        MessageRecorder messages;

        const StationChoice choice = chooseStationFolder(folder("program"), {}, remembered(), question);

        QCOMPARE(choice.folder, folder("station"));
        QCOMPARE(question.asked.size(), 2);
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().constFirst().contains(said), qPrintable(messages.texts().constFirst()));
    }

    // A configuration folder that cannot be written costs the next start a question, not this
    // one its station.
    void aFolderThatCannotBeRememberedIsStillUsed()
    {
        // "config" is made as a plain file, so config/station.ini cannot be written.
        QFile file(folder("config"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        AnsweringQuestion question;
        MessageRecorder messages;

        const StationChoice choice = chooseStationFolder(folder("program"), "station", remembered(), question);

        // The station is used even though remembering it failed, and one message reports the
        // failure.
        QCOMPARE(choice.folder, folder("station"));
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().constFirst().contains(QStringLiteral("не запомнена")),
                 qPrintable(messages.texts().constFirst()));
    }

    // The window of the question: a button, then the folder browser, gives the answer; "Выход"
    // and a cancelled browser followed by "Выход" give none.
    void theWindowAnswersWithTheChosenFolder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("browsed"); // the folder confirmed in the browser; empty: cancelled
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("newStation");
        // "other" has no dovra.ini, which is acceptable for a new station.
        QTest::newRow("new station") << StationDialog::newButtonName << "other" << true << true;
        QTest::newRow("existing station")
            << StationDialog::existingButtonName << "station" << true << false;
        // An empty browsed folder makes the browser cancel, so the question stays open until the
        // lambda rejects it.
        QTest::newRow("browser cancelled") << StationDialog::newButtonName << "" << false << false;
        QTest::newRow("leave") << QString() << "" << false << false;
    }

    void theWindowAnswersWithTheChosenFolder()
    {
        QFETCH(QString, button);
        QFETCH(QString, browsed);
        QFETCH(bool, answered);
        QFETCH(bool, newStation);
        QString browserTitle;
        QString questionText;
        // ask() blocks in the dialog's own event loop. A zero-delay timer therefore runs this
        // lambda once that loop is running, and the visible dialog is found by its object name.
        QTimer::singleShot(0, [&] {
            QWidget *window = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == StationDialog::windowName && widget->isVisible())
                    window = widget;
            }
            QVERIFY(window);
            // The question text is read here, while the window still exists, and checked after
            // ask() returns.
            questionText = window->findChild<QLabel *>()->text();
            if (button.isEmpty()) {
                static_cast<QDialog *>(window)->reject();
                return;
            }
            // Makes the next folder browse return folder(browsed), where empty means cancelled,
            // and store the browser's title in browserTitle.
            answerPicker(folder(browsed), &browserTitle);
            // The button is found by its object name, as given in the row.
            window->findChild<QAbstractButton *>(button)->click();
            // A cancelled browser leaves the question open.
            if (window->isVisible())
                static_cast<QDialog *>(window)->reject();
        });

        // "gone" is passed as the missing folder that the question's text must name.
        const std::optional<StationAnswer> answer = StationDialog().ask(folder("gone"));

        QVERIFY2(questionText.contains(folder("gone")), qPrintable(questionText));
        QCOMPARE(answer.has_value(), answered);
        if (!answered)
            return;
        QCOMPARE(answer->newStation, newStation);
        QCOMPARE(answer->folder, folder(browsed));
        // The browser's title shows which button opened it.
        QCOMPARE(browserTitle, newStation ? QStringLiteral("Папка новой АЗС")
                                          : QStringLiteral("Папка АЗС с файлом dovra.ini"));
    }
};

QTEST_MAIN(TestStationFolder)
#include "tst_stationfolder.moc"
