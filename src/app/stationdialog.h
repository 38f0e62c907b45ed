#pragma once

#include "app/stationfolder.h"

// The question of a first start as a window: a new station or an existing one, either in a folder
// chosen in the folder browser; "Выход" leaves.
class StationDialog : public StationQuestion
{
public:
    // Object names of the window and its buttons, for finding them among the top-level widgets.
    static inline const QString windowName = QStringLiteral("StationDialog");
    static inline const QString newButtonName = QStringLiteral("btnNewStation");
    static inline const QString existingButtonName = QStringLiteral("btnExistingStation");

    std::optional<StationAnswer> ask(const QString &missingFolder) override;
};
