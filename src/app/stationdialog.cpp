/*
 * Shows the first-start question as a modal window and turns the button pressed into a
 * StationAnswer. The text changes with whether a remembered folder has stopped being a station
 * folder. Each of the two station buttons opens the folder browser, and only a picked folder
 * records the answer and closes the window. "Выход", or closing the window, rejects it and leaves
 * the answer empty, which the caller takes as leaving.
 */
#include "stationdialog.h"

#include "app/dirdialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An empty missingFolder means nothing was remembered; otherwise the text names the remembered
// path that failed.
QString questionText(const QString &missingFolder)
{
    const QString why = missingFolder.isEmpty()
                            ? QStringLiteral("Программа еще не знает, с какой АЗС работать.")
                            : QStringLiteral("Папка АЗС %1, с которой программа работала в прошлый "
                                             "раз, больше не папка АЗС.").arg(missingFolder);
    return why
           + QStringLiteral("\n\nНовая АЗС: в выбранной папке будут созданы база данных "
                            "AZSVELMORAN.mdb и настройки dovra.ini.\nСуществующая АЗС: папка, "
                            "где они уже есть.\n\nПрограмма запомнит папку до следующего запуска.");
}

} // namespace

std::optional<StationAnswer> StationDialog::ask(const QString &missingFolder)
{
    QDialog window;
    window.setObjectName(windowName);
    window.setWindowTitle(QStringLiteral("Папка АЗС"));
    auto *text = new QLabel(questionText(missingFolder));
    text->setWordWrap(true);
    auto *buttons = new QDialogButtonBox;
    // The accept role only places the button: the box's accepted signal is not connected, so a
    // click runs chooseFolder alone and does not close the window.
    QPushButton *newStation = buttons->addButton(QStringLiteral("Новая АЗС…"),
                                                 QDialogButtonBox::AcceptRole);
    newStation->setObjectName(newButtonName);
    QPushButton *existingStation = buttons->addButton(QStringLiteral("Существующая АЗС…"),
                                                      QDialogButtonBox::AcceptRole);
    existingStation->setObjectName(existingButtonName);
    buttons->addButton(QStringLiteral("Выход"), QDialogButtonBox::RejectRole);
    // The layout makes the window the parent of the label and the button box, so the stack window
    // frees them.
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(text);
    layout->addWidget(buttons);
    window.setMinimumWidth(480);

    std::optional<StationAnswer> answer;
    // A button chooses the folder at once; a cancelled browser leaves the question open.
    const auto chooseFolder = [&](bool isNew) {
        TDirDialog browser;
        browser.TitleName = isNew ? QStringLiteral("Папка новой АЗС")
                                  : QStringLiteral("Папка АЗС с файлом dovra.ini");
        browser.NewFolder = isNew;
        // The browser opens at the home folder, not at the working folder.
        browser.DirPath = QDir::homePath();
        if (!browser.Execute())
            return;
        // DirPath, read back after Execute, is the folder the user picked.
        answer = StationAnswer{isNew, browser.DirPath};
        window.accept();
    };
    QObject::connect(newStation, &QPushButton::clicked, &window, [&] { chooseFolder(true); });
    QObject::connect(existingStation, &QPushButton::clicked, &window, [&] { chooseFolder(false); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    // Blocks until chooseFolder accepts or the reject button or window closing rejects.
    window.exec();
    return answer;
}
