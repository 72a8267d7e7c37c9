// quillon-apply-service: the part of Quillon that runs as LocalSystem on Windows, the
// counterpart of the Linux apply helper. The program, running without rights, hands it one
// request per activation over the pipe \\.\pipe\quillon-apply; it checks the caller and every
// value, and applies the adapter and identity changes through the same backend the program
// uses with the rights itself.
//
//   quillon-apply-service                  run under the service manager
//   quillon-apply-service --install [GROUP] register it (the installer does); GROUP (a SID or
//                                          a name) may use the pipe, else the interactive users
//   quillon-apply-service --remove         stop it and remove it (the uninstaller does)
#include "platform/PlatformChoice.h"
#include "platform/windows/ApplyServicePipe.h"
#include "service/ApplyPipeServer.h"
#include "service/ServiceInstall.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <string>

namespace {

SERVICE_STATUS_HANDLE statusHandle = nullptr;
HANDLE stopEvent = nullptr;

void Report(DWORD state, DWORD exitCode = NO_ERROR)
{
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted =
        state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
    status.dwWin32ExitCode = exitCode;
    status.dwServiceSpecificExitCode = exitCode == ERROR_SERVICE_SPECIFIC_ERROR ? 1 : 0;
    status.dwWaitHint = state == SERVICE_RUNNING ? 0 : 10000;
    SetServiceStatus(statusHandle, &status);
}

DWORD WINAPI Control(DWORD control, DWORD, void*, void*)
{
    if (control == SERVICE_CONTROL_STOP || control == SERVICE_CONTROL_SHUTDOWN) {
        Report(SERVICE_STOP_PENDING);
        SetEvent(stopEvent);
    }
    return NO_ERROR;
}

// A service has no console: why it stopped goes to the Application event log.
void LogError(const QString& text)
{
    const HANDLE log = RegisterEventSourceW(nullptr, quillon::kApplyServiceName);
    if (log == nullptr)
        return;
    const std::wstring line = text.toStdWString();
    const wchar_t* strings[] = {line.c_str()};
    ReportEventW(log, EVENTLOG_ERROR_TYPE, 0, 1, nullptr, 1, 0, strings, nullptr);
    DeregisterEventSource(log);
}

void WINAPI ServiceMain(DWORD, LPWSTR*)
{
    statusHandle = RegisterServiceCtrlHandlerExW(quillon::kApplyServiceName, Control, nullptr);
    if (statusHandle == nullptr)
        return;
    stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Report(SERVICE_START_PENDING);
    const std::unique_ptr<quillon::Platform> machine = quillon::CreatePlatformFromEnvironment();
    quillon::ApplyPipeServer server(quillon::kApplyPipeName, quillon::AdmittedGroupSid(),
                                    machine->adapters(), machine->identity());
    Report(SERVICE_RUNNING);
    const bool served = server.Serve(stopEvent);
    if (!served)
        LogError(server.error());
    Report(SERVICE_STOPPED, served ? NO_ERROR : ERROR_SERVICE_SPECIFIC_ERROR);
    CloseHandle(stopEvent);
}

int Say(const QString& text)
{
    std::fprintf(stderr, "quillon-apply-service: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty() && arguments.front() == u"--install" && arguments.size() <= 2) {
        const QString why = quillon::InstallApplyService(
            QCoreApplication::applicationFilePath().replace(u'/', u'\\').toStdWString(),
            arguments.value(1));
        return why.isEmpty() ? 0 : Say(why);
    }
    if (arguments == QStringList{QStringLiteral("--remove")}) {
        const QString why = quillon::RemoveApplyService();
        return why.isEmpty() ? 0 : Say(why);
    }
    if (!arguments.isEmpty())
        return Say(QStringLiteral("usage: quillon-apply-service [--install [GROUP] | --remove]"));
    wchar_t name[] = L"QuillonApply";
    const SERVICE_TABLE_ENTRYW services[] = {{name, ServiceMain}, {nullptr, nullptr}};
    if (!StartServiceCtrlDispatcherW(services))
        return Say(QStringLiteral("runs only under the service manager (install it with "
                                  "--install)"));
    return 0;
}
