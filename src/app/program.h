#pragma once

#include <optional>

class Application;
class QFont;

// --help and --version, answered before the application object exists, so that they need no
// display. Returns the exit code when one of them was asked for.
std::optional<int> answerHelpOrVersion(int argc, char *argv[]);

// The whole program once its application object exists: the station folder, the start guard,
// the windows in their order and the event loop. Returns the exit code.
int runProgram(Application &app);

// The font of every window: Liberation Sans is metric-compatible with the office fonts the forms
// were drawn with.
QFont programFont();
