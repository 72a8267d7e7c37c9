#include "app/Startup.h"

#include "app/AdminStartCheck.h"
#include "app/FontConfigWarmUp.h"
#include "app/ForceForegroundWindow.h"
#include "app/HeadlessDisplay.h"
#include "app/InstanceHandOver.h"
#include "app/NetworkWhich.h"
#include "app/ParentConsole.h"
#include "app/QuillonApplication.h"
#include "app/RuntimeDirectory.h"
#include "app/SingleInstance.h"
#include "cli/ActivationResultsJson.h"
#include "engine/Activation.h"
#include "platform/Platform.h"
#include "platform/PlatformChoice.h"
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"
#include "transfer/ProvidedActivation.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/terminal/ConsoleResultEcho.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

#include <cstdio>
#include <exception>

namespace quillon {

namespace {

const QString kApplicationTitle = QStringLiteral("Quillon");
const QString kHelpFile = QStringLiteral("QLN-Help/qln2help_en.htm");
// Between two looks for the running instance's channel while it is not listening yet.
constexpr int kRetryMs = 50;

void WriteLine(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", qPrintable(text));
    std::fflush(stream);
}

} // namespace

Startup::Startup(QuillonApplication& app, FontConfigWarmUp& fonts)
    : app_(app), fonts_(fonts), commandLine_(ReadCommandLine(app.arguments()))
{
}

Startup::~Startup() = default;

int Startup::Run()
{
    // --auto knows its profile before a running Quillon is asked to apply it.
    if (commandLine_.request == CommandLineRequest::Auto) {
        platform_ = CreatePlatformFromEnvironment();
        commandLine_.profile = ProfileOfTheNetworkHere(*platform_, SettingsPath());
        if (!commandLine_.profile)
            return kNoSuchProfileStatus;
    }
    if (const std::optional<int> handedOver = BecomeOnlyInstance())
        return *handedOver;
    if (!platform_)
        platform_ = CreatePlatformFromEnvironment();
    SetTitleAndHelpFile();
    if (!AdministratorCheckLetsStartupContinue())
        return 0;

    const bool activating = IsActivationMode(commandLine_.mode);
    settingsPath_ = SettingsPath();
    // Judged on the file as it was given, before the main window adds missing sections.
    if (activating) {
        QString refusal;
        const std::optional<QString> source =
            SettingsToActivate(commandLine_.profile, provided_, refusal);
        if (!source) {
            WriteLine(stderr, refusal);
            return kNoSuchProfileStatus;
        }
        activationSettings_ = *source;
    }
    if (commandLine_.mode == StartMode::Trial && !TrialSecondsOf(commandLine_, settingsPath_)) {
        WriteLine(stderr,
                  QStringLiteral("Quillon: --try waits 10 to 600 seconds, not \"%1\"; "
                                 "nothing applied")
                      .arg(ArgumentForMessage(*commandLine_.trialSeconds)));
        return kNoSuchProfileStatus;
    }

    // Waited for, not raced: the toolkit would otherwise load a configuration of its own.
    fonts_.Wait();
    windows_ = std::make_unique<AppWindows>(commandLine_.mode, activation_, *platform_);
    ReactToSecondStarts();
    if (!windows_->Main().StartupWriteError().isEmpty())
        app_.ReportError(windows_->Main().StartupWriteError());
    windows_->Main().ShowForStartMode(commandLine_.mode);
    if (activating)
        StartCommandLineActivation();
    else
        EndWithTheMainWindow();
    return app_.exec();
}

// A running instance that is still starting listens a moment later, and one that is ending
// lets go of the lock: both are waited for, up to the bound for the first answer.
std::optional<int> Startup::BecomeOnlyInstance()
{
    const InstanceFolder folder = SingleInstanceFolder();
    if (!folder.refusal.isEmpty()) {
        app_.ReportError(folder.refusal);
        return 1;
    }
    instance_ = std::make_unique<SingleInstance>(folder.path, kInstanceName);
    const QDeadlineTimer firstAnswer(kFirstAnswerBoundMs);
    for (;;) {
        if (instance_->TryBecomeFirst())
            return std::nullopt;
        if (const std::optional<int> status =
                HandOver(instance_->serverName(), RequestForTheRunningInstance(), firstAnswer,
                         stdout, stderr))
            return status;
        if (firstAnswer.hasExpired()) {
            WriteLine(stderr,
                      QStringLiteral("Quillon: another Quillon (%1) runs but did not answer "
                                     "within %2 s; nothing done")
                          .arg(instance_->HolderText())
                          .arg(kFirstAnswerBoundMs / 1000));
            return kNoAnswerStatus;
        }
        QThread::msleep(kRetryMs);
    }
}

InstanceRequest Startup::RequestForTheRunningInstance() const
{
    if (IsActivationMode(commandLine_.mode))
        return {InstanceRequest::Kind::Activate, commandLine_.profile, commandLine_.json};
    return {InstanceRequest::Kind::Wake, std::nullopt};
}

bool Startup::AdministratorCheckLetsStartupContinue()
{
    // Users without administrator rights get their start check here (it may restart the
    // program under the stored account and end this instance). Without a screen nobody could
    // answer its dialog.
    const AdminDialogUse dialog = app_.IsHeadless() ? AdminDialogUse::None : AdminDialogUse::Show;
    return AdminStartCheck(platform_->accounts(), SettingsPath(), app_.arguments(), dialog)
        == AdminStartOutcome::GoOn;
}

void Startup::SetTitleAndHelpFile()
{
    QCoreApplication::setApplicationName(kApplicationTitle);
    app_.setProperty("helpFile", kHelpFile);
    // The program ends when its main window says so, not when the last visible window closes:
    // the main window often waits hidden in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
}

void Startup::ReactToSecondStarts()
{
    QObject::connect(instance_.get(), &SingleInstance::requestArrived, &app_,
                     [this](const InstanceRequest& request, InstanceReply* reply) {
                         AnswerLaterStart(request, reply);
                     });
    instance_->Listen();
}

void Startup::AnswerLaterStart(const InstanceRequest& request, InstanceReply* reply)
{
    if (request.kind == InstanceRequest::Kind::Activate) {
        RunHandedOverActivation(request, reply);
        return;
    }
    BringToFrontForSecondStart();
    reply->End(0);
}

void Startup::BringToFrontForSecondStart()
{
    if (app_.IsHeadless())
        WriteLine(stdout, QStringLiteral("Quillon: a second start was turned away"));
    if (IsActivationMode(commandLine_.mode))
        ForceForegroundWindow(windows_->Progress());
    else
        windows_->Main().BringToFront(); // from the tray too
}

// As if chosen in the tray menu; the later start prints the results and ends with the status
// it would have had on its own.
void Startup::RunHandedOverActivation(const InstanceRequest& request, InstanceReply* reply)
{
    const std::optional<QString>& profile = request.profile;
    if (!NamesExistingProfile(profile, settingsPath_)
        && !(profile && ProvidedProfileSettings::NamesProvidedProfile(*profile))) {
        reply->Err(NoSuchProfileText(profile));
        reply->End(kNoSuchProfileStatus);
        return;
    }
    if (activation_.Running) {
        reply->Err(QStringLiteral("Quillon: an activation is under way already; profile \"%1\" "
                                  "was not applied")
                       .arg(ArgumentForMessage(*profile)));
        reply->End(kBusyStatus);
        return;
    }
    // Not while another activation reads the copy of the one before.
    QString refusal;
    const std::optional<QString> source = SettingsToActivate(profile, handedOverProvided_, refusal);
    if (!source) {
        reply->Err(refusal);
        reply->End(kNoSuchProfileStatus);
        return;
    }
    const QPointer<InstanceReply> answer(reply);
    const ConsoleResultEcho::LineSink out = [answer](const QString& line) {
        if (answer)
            answer->Out(line);
    };
    const ConsoleResultEcho::LineSink err = [answer](const QString& line) {
        if (answer)
            answer->Err(line);
    };
    // The one before is done with both (no activation runs); the view goes before its echo.
    handedOverJson_.reset();
    // With --json the later start's standard output carries only the document, as on its own.
    handedOverEcho_ = std::make_unique<ConsoleResultEcho>(
        windows_->Progress(), request.json ? err : out, err, [this, answer, given = *profile] {
            if (!answer)
                return;
            if (handedOverJson_)
                answer->Document(handedOverJson_->Document(given, ActivationExitStatus()));
            answer->End(ActivationExitStatus());
        });
    ActivationView* view = handedOverEcho_.get();
    if (request.json) {
        handedOverJson_ = std::make_unique<ActivationResultsJson>(*handedOverEcho_);
        view = handedOverJson_.get();
    }
    windows_->Progress().ShowAndRaise();
    StartActivationWorker(*platform_, *view, activation_, {*source, *profile, StartMode::Normal});
    reply->Started();
}

void Startup::EndWithTheMainWindow()
{
    QObject::connect(&windows_->Main(), &MainWindow::programEndRequested, &app_,
                     [] { QCoreApplication::exit(0); });
}

void Startup::StartCommandLineActivation()
{
    ActivationDialog& dialog = windows_->Progress();
    QObject::connect(&dialog, &ActivationDialog::programEndRequested, &app_,
                     [this] { QCoreApplication::exit(ActivationExitStatus()); });
    ActivationView* view = &dialog;
    if (commandLine_.json) {
        view = JsonResultsView(dialog);
    } else if (app_.IsHeadless()) {
        // Nobody can click "OK": the run ends with its end state.
        echo_ = std::make_unique<ConsoleResultEcho>(
            dialog, stdout, stderr, [this] { QCoreApplication::exit(ActivationExitStatus()); });
        view = echo_.get();
    } else if (ResultLinesReachTheStarter()) {
        // The console that started us sees the result lines too; the dialog still asks, shows
        // its messages and ends the run as without one.
        echo_ = std::make_unique<ConsoleResultEcho>(dialog, stdout, stderr, nullptr);
        echo_->AlsoShowMessagesAndQuestionsInTheDialog();
        view = echo_.get();
    }
    dialog.SetCentreOver(nullptr);
    ActivationRequest request{activationSettings_, *commandLine_.profile, commandLine_.mode};
    if (commandLine_.mode == StartMode::Trial)
        request.trialSeconds = *TrialSecondsOf(commandLine_, settingsPath_);
    // Offscreen the dialog is an ordinary window: showing a tool window raises it, which that
    // platform cannot do (and says so on standard error), and nobody sees it there anyway.
    if (app_.IsHeadless())
        dialog.setWindowFlags((dialog.windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    dialog.show();
    StartActivationWorker(*platform_, *view, activation_, request);
}

// Standard output carries only the document; the result lines and questions go to standard
// error, and a dialog that can be seen still asks and ends the run itself.
ActivationView* Startup::JsonResultsView(ActivationDialog& dialog)
{
    const bool headless = app_.IsHeadless();
    echo_ = std::make_unique<ConsoleResultEcho>(dialog, stderr, stderr, [this, headless] {
        const QByteArray document =
            jsonResults_->Document(*commandLine_.profile, ActivationExitStatus());
        std::fwrite(document.constData(), 1, static_cast<size_t>(document.size()), stdout);
        std::fflush(stdout);
        if (headless)
            QCoreApplication::exit(ActivationExitStatus());
    });
    if (!headless)
        echo_->AlsoShowMessagesAndQuestionsInTheDialog();
    jsonResults_ = std::make_unique<ActivationResultsJson>(*echo_);
    return jsonResults_.get();
}

// A section of settings.ini goes first, so that no stored profile ever changes its meaning.
std::optional<QString>
Startup::SettingsToActivate(const std::optional<QString>& profile,
                            std::unique_ptr<ProvidedProfileSettings>& provided, QString& refusal)
{
    if (NamesExistingProfile(profile, settingsPath_))
        return settingsPath_;
    if (!profile || !ProvidedProfileSettings::NamesProvidedProfile(*profile)) {
        refusal = NoSuchProfileText(profile);
        return std::nullopt;
    }
    QString problem;
    provided =
        ProvidedProfileSettings::Prepare(settingsPath_, *profile, platform_->adapters(), problem);
    if (!provided) {
        refusal = QStringLiteral("Quillon: %1; nothing applied").arg(problem);
        return std::nullopt;
    }
    return provided->path();
}

QString Startup::NoSuchProfileText(const std::optional<QString>& profile) const
{
    if (!profile)
        return QStringLiteral("Quillon: no profile number given; nothing applied");
    if (const QString unreadable = IniFile(settingsPath_).readError(); !unreadable.isEmpty())
        return QStringLiteral("Quillon: %1; nothing applied").arg(unreadable);
    // Without the file every number is missing; the file is what to look for.
    if (!QFileInfo::exists(settingsPath_))
        return QStringLiteral("Quillon: there is no %1; nothing applied")
            .arg(QDir::toNativeSeparators(settingsPath_));
    return QStringLiteral("Quillon: no profile \"%1\" in %2; nothing applied")
        .arg(ArgumentForMessage(*profile), QDir::toNativeSeparators(settingsPath_));
}

int Startup::ActivationExitStatus() const
{
    const ActivationState& state = activation_;
    // Says more than the error it also is.
    if (state.NetworkCheckFailed)
        return kNetworkCheckFailedStatus;
    if (state.HadError)
        return 1;
    return state.Restored ? kRestoredStatus : 0;
}

int RunQuillon(int argc, char** argv, StartMode mode)
{
    ProvideRuntimeDirectory();
    const bool headless = PrepareHeadlessDisplay();
    // Not with -h: there the tray icon is asked for before any font is needed, and the loading
    // beside it delays the icon.
    FontConfigWarmUp fonts(mode != StartMode::Hidden);
    QuillonApplication app(argc, argv, headless);
    const auto fontsLoadedBeforeTheApplicationEnds = qScopeGuard([&fonts] { fonts.Wait(); });
    try {
        Startup startup(app, fonts);
        return startup.Run();
    } catch (const std::exception& error) {
        // Start-up itself failed (e.g. settings.ini cannot be written); the report says why.
        app.ReportError(QString::fromLocal8Bit(error.what()));
        return 1;
    }
}

} // namespace quillon
