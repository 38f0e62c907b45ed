#pragma once

class Application;
class QFont;

// The whole program once its application object exists: the start guard, the windows in their
// order and the event loop. Returns the exit code.
int runProgram(Application &app);

// The font of every window: Liberation Sans is metric-compatible with the office fonts the forms
// were drawn with.
QFont programFont();
