// The shown shift saved as one PDF from the main window: the documents that print-all prints
// from each register's panel, in that order; a file that cannot be written is said in a box and
// costs nothing.
#include "app/mainwindow.h"
#include "support/diskfull.h"
#include "support/savedpdf.h"
#include "support/station.h"
#include "support/unprivileged.h"

#include "platform/report/reportoutput.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The demo station's three registers in a shift opened by the cashier, accepted when asked.
void openShift(TfMain &main, bool accept)
{
    main.FormActivate();
    main.edNSMBUKTS->setText(QStringLiteral("1453"));
    main.ComBoxOper->setCurrentIndex(0);
    main.FromDovraToZ(main.ComBoxOper);
    if (accept)
        main.btnDataAcceptClick();
}

// The menu item, with the file dialog answered; false when the window has no such item.
bool saveShiftPdf(TfMain &main, const QString &fileName, QString *suggested = nullptr)
{
    auto *item = main.findChild<QAction *>(QStringLiteral("mShiftPdf"));
    if (!item)
        return false;
    answerPdfDialog(fileName, suggested);
    item->trigger();
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Trouble { ReadOnlyFolder, DiskFull };

} // namespace

Q_DECLARE_METATYPE(Trouble)

class TestShiftPdf : public QObject
{
    Q_OBJECT

private slots:
    void savesWhatPrintAllPrints_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("documents");
        // An incomplete shift has no shift-wide documents yet; an accepted one has them first.
        QTest::newRow("open shift") << false << 3 * 4;
        QTest::newRow("accepted shift") << true << 2 + 3 * 4;
    }

    void savesWhatPrintAllPrints()
    {
        QFETCH(bool, accepted);
        QFETCH(int, documents);
        MessageRecorder messages;
        Station station;
        TfMain &main = *station.main;
        openShift(main, accepted);
        QCOMPARE(main.kassPanelCount, 3);

        PrintRecorder printed;
        for (int kassa = 1; kassa <= main.kassPanelCount; ++kassa) {
            main.activeKass = kassa;
            main.btnPrintZAllClick();
        }
        QCOMPARE(printed.jobs().size(), documents);
        int printedPages = 0;
        QString printedText;
        for (const RecordedJob &job : printed.jobs()) {
            QVERIFY(job.pageCount > 0);
            printedPages += job.pageCount;
            printedText += pdfText(job.pdf);
        }

        const QString pdf = station.dir.filePath(QStringLiteral("смена.pdf"));
        QString suggested;
        QVERIFY(saveShiftPdf(main, pdf, &suggested));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(QFileInfo(suggested).fileName(),
                 QStringLiteral("Сменный отчет, смена 1453, %1.pdf")
                     .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        QCOMPARE(pdfPageCount(pdf), printedPages);
        const QString savedText = pdfFileText(pdf);
        QCOMPARE(savedText, printedText);
        QCOMPARE(savedText.contains(QStringLiteral("О ПОКАЗАНИЯХ СЧЕТЧИКОВ")), accepted);
        QCOMPARE(savedText.count(QStringLiteral("РАСХОДНЫЙ КАССОВЫЙ ОРДЕР")), 3);
    }

    // Cancelling the dialog writes nothing.
    void cancelSavesNothing()
    {
        MessageRecorder messages;
        Station station;
        openShift(*station.main, false);
        const QStringList before = QDir(station.dir.path()).entryList(QDir::Files);
        QVERIFY(saveShiftPdf(*station.main, QString()));
        QCOMPARE(QDir(station.dir.path()).entryList(QDir::Files), before);
        QCOMPARE(messages.texts(), QStringList());
    }

    void aFileThatCannotBeWrittenIsSaid_data()
    {
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder not writable") << Trouble::ReadOnlyFolder << "Permission denied";
        QTest::newRow("disk full") << Trouble::DiskFull << "File too large";
    }

    // A box names the file and the reason; a file of that name from before stays as it was, no
    // part of the new one is left in the folder, and the window goes on.
    void aFileThatCannotBeWrittenIsSaid()
    {
        QFETCH(Trouble, trouble);
        QFETCH(QString, reason);
        MessageRecorder messages;
        Station station;
        TfMain &main = *station.main;
        openShift(main, true); // an accepted shift: the documents write nothing into the database
        const QTemporaryDir top;
        // The folder is reached by the unprivileged user, who may not write in it.
        QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              | QFile::ReadOther | QFile::ExeOther);
        QDir(top.path()).mkdir(QStringLiteral("pdf"));
        const QString folder = top.filePath(QStringLiteral("pdf"));
        const QString pdf = folder + QStringLiteral("/смена.pdf");
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier file");
        earlier.close();
        {
            std::unique_ptr<AsUnprivilegedUser> user;
            std::unique_ptr<DiskFull> full;
            if (trouble == Trouble::ReadOnlyFolder) {
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                  | QFile::ExeOther);
                user = std::make_unique<AsUnprivilegedUser>();
                QVERIFY(user->ok());
            } else {
                full = std::make_unique<DiskFull>();
                QVERIFY(full->on());
            }
            QVERIFY(saveShiftPdf(main, pdf));
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().first, MessageKind::Error);
        const QString text = messages.texts().first();
        QVERIFY2(text.startsWith(QStringLiteral("Файл «%1» не сохранён: ").arg(pdf)), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QCOMPARE(readFile(pdf), QByteArray("the earlier file"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"смена.pdf"});

        // With room again the same command saves the shift.
        messages.clear();
        QVERIFY(saveShiftPdf(main, pdf));
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(pdfPageCount(pdf) > 0);
    }
};

QTEST_MAIN(TestShiftPdf)
#include "tst_shiftpdf.moc"
