#pragma once

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/StartupWindows.h"
#include "engine/Activation.h"

#include <QString>
#include <memory>
#include <optional>

namespace quillon {

class ActivationDialog;
class ActivationResultsJson;
class ActivationView;
class ConsoleResultEcho;
class ProvidedProfileSettings;
class FontConfigWarmUp;
class InstanceReply;
class Platform;
class QuillonApplication;
class SingleInstance;
struct InstanceRequest;

// The program from start to end, in its fixed order: single instance, administrator check,
// title, windows, then the main window, the tray or the activation named on the command line,
// then the event loop. A later start while Quillon runs hands its request to the running one.
class Startup {
public:
    // fonts: the font configuration loading beside the start, waited for before the windows.
    Startup(QuillonApplication& app, FontConfigWarmUp& fonts);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    int Run();

private:
    // nullopt when this is the only instance; else the exit status of the handed-over request.
    std::optional<int> BecomeOnlyInstance();
    InstanceRequest RequestForTheRunningInstance() const;
    bool AdministratorCheckLetsStartupContinue();
    void SetTitleAndHelpFile();
    void ReactToSecondStarts();
    void AnswerLaterStart(const InstanceRequest& request, InstanceReply* reply);
    void BringToFrontForSecondStart();
    void RunHandedOverActivation(const InstanceRequest& request, InstanceReply* reply);
    void EndWithTheMainWindow();
    void StartCommandLineActivation();
    ActivationView* JsonResultsView(ActivationDialog& dialog);
    // The settings.ini an activation of the profile reads: the user's, or for a provided
    // profile a private copy that `provided` keeps; nothing, with the refusal, when there is
    // no such profile.
    std::optional<QString> SettingsToActivate(const std::optional<QString>& profile,
                                              std::unique_ptr<ProvidedProfileSettings>& provided,
                                              QString& refusal);
    QString NoSuchProfileText(const std::optional<QString>& profile) const;
    int ActivationExitStatus() const;

    QuillonApplication& app_;
    FontConfigWarmUp& fonts_;
    CommandLine commandLine_;
    QString settingsPath_;
    QString activationSettings_; // what the command line's activation reads
    std::unique_ptr<ProvidedProfileSettings> provided_;
    std::unique_ptr<ProvidedProfileSettings> handedOverProvided_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<Platform> platform_;
    // Before the windows, which share it, and after them gone.
    ActivationState activation_;
    std::unique_ptr<AppWindows> windows_;
    std::unique_ptr<ConsoleResultEcho> echo_;
    std::unique_ptr<ActivationResultsJson> jsonResults_;
    std::unique_ptr<ConsoleResultEcho> handedOverEcho_;
    std::unique_ptr<ActivationResultsJson> handedOverJson_; // when the later start asked --json
};

// mode: as read from main()'s arguments, before the application object exists.
int RunQuillon(int argc, char** argv, StartMode mode);

} // namespace quillon
