#pragma once

#include "app/dirdialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

// Answers the folder picker, once it shows, with a folder (cancels for an empty one), noting
// the instruction line it showed.
inline void answerPicker(const QString &folder, QString *title)
{
    QTimer::singleShot(0, [folder, title] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *browser = qobject_cast<QFileDialog *>(widget);
            if (!browser || browser->objectName() != TDirDialog::browserName || !browser->isVisible())
                continue;
            *title = browser->windowTitle();
            if (folder.isEmpty()) {
                browser->reject();
            } else {
                browser->setDirectory(folder);
                browser->selectFile(folder);
                static_cast<QDialog *>(browser)->accept(); // as the OK button does
            }
            return;
        }
        answerPicker(folder, title);
    });
}
