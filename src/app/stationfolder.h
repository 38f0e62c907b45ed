#pragma once

#include <QString>

#include <optional>

// A station folder holds dovra.ini and the database side by side. The program works on one: its
// own folder when the program was copied into it, otherwise a folder it is told of or asks for.

// Why folder is no station folder (missing, or without dovra.ini); empty when it is one.
QString whyNotAStationFolder(const QString &folder);

// The station folder of the last start outside the program's own folder, kept in the user's
// configuration folder.
class RememberedStation
{
public:
    explicit RememberedStation(const QString &fileName = defaultFileName());

    // trelvandor/station.ini in the user's configuration folder ($XDG_CONFIG_HOME, ~/.config).
    static QString defaultFileName();

    QString fileName() const { return m_fileName; }
    // Empty when none was remembered.
    QString folder() const;
    // Throws AppError when the file cannot be written.
    void remember(const QString &folder) const;

private:
    QString m_fileName;
};

// What the user answered to the question of a first start.
struct StationAnswer
{
    bool newStation = false; // true: make a new station in folder; false: open the one there
    QString folder;
};

// The question of a first start, when the program knows no station folder.
class StationQuestion
{
public:
    virtual ~StationQuestion();
    // missingFolder: the remembered station folder that is no longer one, empty when there was
    // none. Nothing when the user would rather leave.
    virtual std::optional<StationAnswer> ask(const QString &missingFolder) = 0;
};

struct StationChoice
{
    QString folder; // empty: there is no station to work on, and the program ends with exitCode
    bool programFolder = false; // the program's own folder, the layout of a copied program
    int exitCode = 0;
};

// The station folder to work on, the first that applies of: the program's own folder when it is
// a station folder; the folder given with --station (stationOption, relative to the working
// folder); the folder remembered from the last start; the folder that the question answers, where
// a new station is made as the installation makes one. A folder outside the program's is
// remembered for the next start. What goes wrong is said in a box: a --station folder that is no
// station ends the program with exit code 1; a wrong answer to the question is asked again.
StationChoice chooseStationFolder(const QString &programFolder, const QString &stationOption,
                                  const RememberedStation &remembered, StationQuestion &question);
