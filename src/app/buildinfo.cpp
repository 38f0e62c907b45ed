#include "buildinfo.h"

// Both come from the build's project version, defined for this file alone.
QString programVersion()
{
    return QStringLiteral(TRELVANDOR_VERSION);
}

int buildNumber()
{
    return TRELVANDOR_BUILD_NUMBER;
}
