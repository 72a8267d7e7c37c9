#include "app/CommandLineAnswers.h"

#include "app/CommandLineHelpText.h"
#include "app/ExitStatus.h"
#include "app/HeadlessDisplay.h"

#include <cstdio>

namespace quillon {

namespace {

int Print(std::FILE* stream, const char* text, int status)
{
    std::fputs(text, stream);
    std::fflush(stream);
    return status;
}

} // namespace

std::optional<int> AnswerBeforeStart(const CommandLine& line)
{
    switch (line.request) {
    case CommandLineRequest::Help:
        return Print(stdout, kCommandLineHelpText, 0);
    case CommandLineRequest::Version:
        return Print(stdout, kVersionLine, 0);
    case CommandLineRequest::Which:
        return std::nullopt; // printed, never shown
    case CommandLineRequest::ProfileData: // answered on the terminal, never in a window
        return std::nullopt;
    case CommandLineRequest::Start:
    case CommandLineRequest::Forget:
    case CommandLineRequest::Auto:
        break;
    }
    // Asking for the offscreen platform outright is a choice (tests, screenshots); a missing
    // display is not.
    if (!IsActivationMode(line.mode) && DisplayIsMissing() && !OffscreenIsAsked())
        return Print(stderr,
                     "Quillon: no display to show the main window or the tray on (neither DISPLAY "
                     "nor WAYLAND_DISPLAY is set); quillon -as N applies a profile without one\n",
                     kNoDisplayStatus);
    return std::nullopt;
}

} // namespace quillon
