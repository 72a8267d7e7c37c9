#include "app/CommandLineAnswers.h"
#include "app/ParentConsole.h"
#include "app/Startup.h"

int main(int argc, char** argv)
{
    // --help, --version and a start without a display are answered before Qt opens anything.
    const quillon::CommandLine commandLine =
        quillon::ReadCommandLine(quillon::ArgumentsOf(argc, argv));
    quillon::AttachParentConsoleFor(commandLine);
    if (const auto status = quillon::AnswerBeforeStart(commandLine))
        return *status;
    return quillon::RunQuillon(argc, argv, commandLine.mode);
}
