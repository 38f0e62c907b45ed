/*
 * Ends early with the exit code answerHelpOrVersion returns, otherwise builds Application and runs
 * the program.
 */
#include "app/commandline.h"
#include "app/program.h"

#include "platform/ui/application.h"

int main(int argc, char *argv[])
{
    dropRuntimeDirWarning();
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv))
        return *answered;
    Application app(argc, argv);
    return runProgram(app);
}
