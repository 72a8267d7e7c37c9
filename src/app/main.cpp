#include "app/CommandLineAnswers.h"
#include "app/Startup.h"

int main(int argc, char** argv)
{
    // --help, --version and a start without a display are answered before Qt opens anything.
    if (const auto status =
            quillon::AnswerBeforeStart(quillon::ReadCommandLine(quillon::ArgumentsOf(argc, argv))))
        return *status;
    return quillon::RunQuillon(argc, argv);
}
