#pragma once

#include "app/CommandLine.h"
#include "app/StartupWindows.h"

#include <QString>
#include <memory>

namespace quillon {

class ConsoleResultEcho;
class Platform;
class QuillonApplication;
class SingleInstance;

// Exit status of a run that applied nothing because the profile named on the command line
// does not exist; 0 and 1 say whether an activation reported an error.
constexpr int kNoSuchProfileStatus = 2;
// --try: the settings before the activation came back (no answer in time, or Restore).
constexpr int kRestoredStatus = 3;

// The program from start to end, in its fixed order: single instance, administrator check,
// title, windows, then the main window, the tray or the activation named on the command line,
// then the event loop.
class Startup {
public:
    explicit Startup(QuillonApplication& app);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    int Run();

private:
    bool BecomeOnlyInstance();
    bool AdministratorCheckLetsStartupContinue();
    void SetTitleAndHelpFile();
    void ReactToSecondStarts();
    void BringToFrontForSecondStart();
    void EndWithTheMainWindow();
    void StartCommandLineActivation();
    QString NoSuchProfileText() const;
    int ActivationExitStatus() const;

    QuillonApplication& app_;
    CommandLine commandLine_;
    QString settingsPath_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<Platform> platform_;
    AppWindows windows_;
    std::unique_ptr<ConsoleResultEcho> echo_;
};

int RunQuillon(int argc, char** argv);

} // namespace quillon
