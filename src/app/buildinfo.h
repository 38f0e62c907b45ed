#pragma once

#include <QString>

// The program's version, given once in the build's project line as major.minor.build: the About
// window shows it, every command answers --version with it and the package carries it.
QString programVersion();

// The build number, the version's last part: the About window shows it and the updater gets it.
int buildNumber();
