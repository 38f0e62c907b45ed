/*
 * Picks the station folder the program works in and keeps a choice made outside the program's
 * folder in an ini file for the next start. chooseStationFolder tries candidates in turn, and each
 * must pass whyNotAStationFolder; a --station folder or an answered folder is remembered through
 * chosenAndRemembered. When nothing fits, askedStation loops over the StationQuestion, creating a
 * new station first when asked to, until a folder passes or the user leaves. Failures are told in
 * message boxes rather than thrown to the caller.
 */
#include "stationfolder.h"

#include "db/delivereddatabase.h"

#include "platform/data/errors.h"
#include "platform/ini/inifile.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString stationSection = QStringLiteral("station");
const QString folderKey = QStringLiteral("folder");

// A relative folder is resolved against the working folder and cleaned: "../azs" from /home/u/bin
// gives /home/u/azs.
QString absoluteFolder(const QString &folder)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

// The folder, remembered for the next start; a failure to remember costs the next start a
// question, not this one its station.
StationChoice chosenAndRemembered(const QString &folder, const RememberedStation &remembered)
{
    // Writes only on a change, so repeating the same --station leaves the file as it is.
    if (remembered.folder() != folder) {
        try {
            remembered.remember(folder);
        } catch (const AppError &failure) {
            showError(QStringLiteral("Папка АЗС %1 не запомнена: %2. При следующем запуске "
                                     "программа спросит ее снова.").arg(folder, failure.message()));
        }
    }
    return {folder, false, 0};
}

// Asks until the answer is a station folder, or made into one, or the user leaves.
StationChoice askedStation(const QString &missingFolder, StationQuestion &question,
                           const RememberedStation &remembered)
{
    // Exits only with a station folder or with no answer; no answer returns the default choice, an
    // empty folder with exit code 0.
    for (;;) {
        const std::optional<StationAnswer> answer = question.ask(missingFolder);
        if (!answer)
            return {};
        const QString folder = absoluteFolder(answer->folder);
        if (answer->newStation) {
            try {
                // A failed creation is told and the question comes back.
                createDeliveredStation(folder, false);
            } catch (const AppError &failure) {
                showError(QStringLiteral("Новая АЗС в папке %1 не создана: %2")
                              .arg(folder, failure.message()));
                continue;
            }
        }
        // Checked after creation too: a newly made station must also hold dovra.ini.
        const QString problem = whyNotAStationFolder(folder);
        if (problem.isEmpty())
            return chosenAndRemembered(folder, remembered);
        showError(problem);
    }
}

} // namespace

QString whyNotAStationFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Папка АЗС %1 не найдена.").arg(folder);
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("dovra.ini"))))
        return QStringLiteral("В папке %1 нет файла dovra.ini: это не папка АЗС.").arg(folder);
    return {};
}

RememberedStation::RememberedStation(const QString &fileName)
    : m_fileName(fileName)
{}

QString RememberedStation::defaultFileName()
{
    // Named after the command, not after the application's name, which is the message boxes'
    // Russian caption.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("trelvandor/station.ini"));
}

QString RememberedStation::folder() const
{
    // Empty when the file or the key is absent.
    return IniFile(m_fileName).readString(stationSection, folderKey, QString());
}

void RememberedStation::remember(const QString &folder) const
{
    const QString configFolder = QFileInfo(m_fileName).absolutePath();
    // Creates the configuration folder first; mkpath also succeeds when it already exists.
    if (!QDir().mkpath(configFolder))
        throw AppError(QStringLiteral("не удалось создать папку %1").arg(configFolder));
    IniFile(m_fileName).writeString(stationSection, folderKey, folder);
}

StationQuestion::~StationQuestion() = default;

StationChoice chooseStationFolder(const QString &programFolder, const QString &stationOption,
                                  const RememberedStation &remembered, StationQuestion &question)
{
    // The program's own folder wins even over --station, and is never remembered.
    if (whyNotAStationFolder(programFolder).isEmpty())
        return {programFolder, true, 0};
    if (!stationOption.isEmpty()) {
        const QString folder = absoluteFolder(stationOption);
        if (const QString problem = whyNotAStationFolder(folder); !problem.isEmpty()) {
            showError(problem);
            // A wrong --station ends with exit code 1 instead of asking.
            return {QString(), false, 1};
        }
        return chosenAndRemembered(folder, remembered);
    }
    const QString rememberedFolder = remembered.folder();
    // A remembered folder that fails the check is passed on, so the question names it; an empty
    // one gives the first-start text.
    if (!rememberedFolder.isEmpty() && whyNotAStationFolder(rememberedFolder).isEmpty())
        return {rememberedFolder, false, 0};
    return askedStation(rememberedFolder, question, remembered);
}
