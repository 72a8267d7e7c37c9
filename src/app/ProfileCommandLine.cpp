/*
 * Runs one profile command and passes its output, error text and status on to the standard streams
 * and the exit status; an exception becomes a message and status 1.
 */
#include "app/ProfileCommandLine.h"

#include "cli/ProfileCommands.h"
#include "platform/PlatformChoice.h"
#include "settings/SettingsPath.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace quillon {

int RunProfileCommandLine(int argc, char** argv, const ProfileCommand& command)
{
    // The system bus goes through Qt, which wants an application object first.
    const QCoreApplication application(argc, argv);
    CommandResult result;
    try {
        result = RunProfileCommand(command, *CreatePlatformFromEnvironment(), SettingsPath());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Quillon: %s\n", error.what());
        return 1;
    }
    // Written by its size, so a zero byte does not cut it short, and flushed to come out before
    // any error text.
    std::fwrite(result.out.constData(), 1, static_cast<size_t>(result.out.size()), stdout);
    std::fflush(stdout);
    if (!result.err.isEmpty())
        std::fprintf(stderr, "%s\n", result.err.toUtf8().constData());
    return result.status;
}

} // namespace quillon
