/*
 * Reads the command line and lets the first branch that claims it return the exit status. The
 * branches stand in order of precedence, and RunQuillon gets only the starts that none of them
 * took.
 */
#include "app/CommandLineAnswers.h"
#include "app/NetworkWhich.h"
#include "app/OwnSettingsRemoval.h"
#include "app/ParentConsole.h"
#include "app/ProfileCommandLine.h"
#include "app/Startup.h"

int main(int argc, char** argv)
{
    // --help, --version and a start without a display are answered before Qt opens anything.
    const quillon::CommandLine commandLine =
        quillon::ReadCommandLine(quillon::ArgumentsOf(argc, argv));
    quillon::AttachParentConsoleFor(commandLine);
    // Parsed from the raw arguments, apart from commandLine, so a recognised profile command
    // returns before AnswerBeforeStart is asked.
    if (const auto command = quillon::ReadProfileCommand(quillon::ArgumentsOf(argc, argv)))
        return quillon::RunProfileCommandLine(argc, argv, *command);
    if (const auto status = quillon::AnswerBeforeStart(commandLine))
        return *status;
    if (commandLine.request == quillon::CommandLineRequest::Forget)
        return quillon::RemoveOwnSettings(argc, argv);
    if (commandLine.request == quillon::CommandLineRequest::Which)
        return quillon::PrintProfilesOfNetworks(argc, argv, commandLine.json);
    return quillon::RunQuillon(argc, argv, commandLine.mode);
}
