#include "platform/linux/session/LinuxAccounts.h"

#include "platform/linux/session/PtyLogon.h"
#include "platform/linux/system/WindowsErrorNumbers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <climits>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace quillon {

namespace {

constexpr qsizetype MaxUserNameLength = 15;
constexpr int NetAdminCapability = 12; // CAP_NET_ADMIN
// Linux-PAM's terminal conversation reads at most this many bytes of an answer.
constexpr qsizetype MaxTypablePassword = 511;
constexpr std::chrono::seconds LogonTimeout{30};

// Exit statuses of the command given to su (sysexits.h: no input, no permission).
constexpr int ProgramMissingStatus = 66;
constexpr int ProgramNotPermittedStatus = 77;
// su's own: authentication failed or the user is unknown; the shell could not be run.
constexpr int SuFailureStatus = 1;
constexpr int SuCannotExecuteStatus = 126;
constexpr int SuNotFoundStatus = 127;

// Taken from the system folders only, never from a PATH that someone else may have set.
const QStringList SystemBinFolders = {QStringLiteral("/usr/bin"), QStringLiteral("/bin")};

const char* const StartedByVariable = "QUILLON_STARTED_BY";

// What a desktop program needs to reach the display; passed through su's cleared environment.
const QStringList DisplayVariables = {QStringLiteral("DISPLAY"), QStringLiteral("XAUTHORITY"),
                                      QStringLiteral("WAYLAND_DISPLAY"),
                                      QStringLiteral("QT_QPA_PLATFORM")};

bool hasNetAdminCapability()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("CapEff:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << NetAdminCapability)) != 0;
        }
    }
    return false;
}

QString loginName(uid_t uid)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return QString::fromLocal8Bit(entry.pw_name);
}

bool isTypableAtTerminal(const QString& password)
{
    if (password.toUtf8().size() > MaxTypablePassword)
        return false;
    for (const QChar c : password) {
        // The terminal would act on these (end the line, erase, interrupt) instead of passing them.
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString absoluteProgram(const QString& programFile)
{
    // Like the Windows call the callers were written for: a bare name is looked for in the
    // running program's folder.
    if (QFileInfo(programFile).isAbsolute())
        return programFile;
    const QString folder = QCoreApplication::instance() != nullptr
        ? QCoreApplication::applicationDirPath()
        : QDir::currentPath();
    return QDir(folder).absoluteFilePath(programFile);
}

QString startCommand(const QString& setsid, const QString& program, const QStringList& arguments)
{
    const QString quotedProgram = LinuxAccounts::shellQuoted(program);
    // setsid -f returns before its child has left su's session: the hang-up of su's terminal
    // must not end the child in between (an ignored signal stays ignored across fork and exec).
    QString command =
        QStringLiteral("trap '' HUP; test -e %1 || exit %2; test -x %1 || exit %3; exec %4 -f %1")
            .arg(quotedProgram)
            .arg(ProgramMissingStatus)
            .arg(ProgramNotPermittedStatus)
            .arg(LinuxAccounts::shellQuoted(setsid));
    for (const QString& argument : arguments)
        command += u' ' + LinuxAccounts::shellQuoted(argument);
    // The terminal goes away with su; the program must not hold it.
    return command + QStringLiteral(" </dev/null >/dev/null 2>&1");
}

QString absoluteWaylandDisplay(const QString& value)
{
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The new account has a runtime folder of its own, so a relative socket name would miss.
    if (value.startsWith(u'/') || runtimeFolder.isEmpty())
        return value;
    return runtimeFolder + u'/' + value;
}

struct SuInvocation {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
};

SuInvocation suInvocation(const QString& su, const QString& user, const QString& command)
{
    SuInvocation invocation;
    // su's own messages in the C locale; the new program gets the account's locale from its login.
    invocation.environment = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C", "TERM=dumb"};
    QStringList passed;
    for (const QString& name : DisplayVariables) {
        if (!qEnvironmentVariableIsSet(name.toLatin1().constData()))
            continue;
        QString value = qEnvironmentVariable(name.toLatin1().constData());
        if (name == u"WAYLAND_DISPLAY")
            value = absoluteWaylandDisplay(value);
        invocation.environment.push_back((name + u'=' + value).toStdString());
        passed.append(name);
    }
    invocation.environment.push_back(std::string(StartedByVariable) + '='
                                     + std::to_string(::getuid()));
    passed.append(QLatin1String(StartedByVariable));
    invocation.argv = {QFile::encodeName(su).toStdString(), "--login"};
    if (!passed.isEmpty())
        invocation.argv.push_back("--whitelist-environment=" + passed.join(u',').toStdString());
    invocation.argv.push_back("--shell=/bin/sh");
    invocation.argv.push_back("--command=" + command.toStdString());
    invocation.argv.push_back("--");
    invocation.argv.push_back(user.toStdString());
    return invocation;
}

std::uint32_t outcomeCode(const PtyLogon::Result& result)
{
    switch (result.outcome) {
    case PtyLogon::Outcome::NotStarted:
        return windowsErrorFromErrno(result.startError);
    case PtyLogon::Outcome::AskedAgain:
        return winerror::PasswordMustChange;
    case PtyLogon::Outcome::TimedOut:
        return winerror::Timeout;
    case PtyLogon::Outcome::Exited:
        break;
    }
    switch (result.exitStatus) {
    case 0:
        return winerror::Success;
    case SuFailureStatus:
        return winerror::LogonFailure;
    case ProgramMissingStatus:
    case SuNotFoundStatus:
        return winerror::FileNotFound;
    case ProgramNotPermittedStatus:
    case SuCannotExecuteStatus:
        return winerror::AccessDenied;
    default:
        return winerror::InternalError;
    }
}

} // namespace

std::optional<uid_t> RestartedFor()
{
    bool ok = false;
    const uint uid = qEnvironmentVariable(StartedByVariable).toUInt(&ok);
    if (!ok || uid == ::geteuid())
        return std::nullopt;
    return static_cast<uid_t>(uid);
}

bool LinuxAccounts::IsUserAdmin() const
{
    return ::geteuid() == 0 || hasNetAdminCapability();
}

QString LinuxAccounts::CurrentUserName() const
{
    const QString name = loginName(::geteuid());
    return name.size() > MaxUserNameLength ? QString() : name;
}

QString LinuxAccounts::shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

bool LinuxAccounts::isLocalDomain(const QString& domain)
{
    static const QStringList localNames = {QString(), QStringLiteral(" "),
                                           QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                           QStringLiteral(".")};
    if (localNames.contains(domain, Qt::CaseInsensitive))
        return true;
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return false;
    return domain.compare(QString::fromUtf8(host).section(u'.', 0, 0), Qt::CaseInsensitive) == 0;
}

std::uint32_t LinuxAccounts::RelaunchAsUser(const QString& user, const QString& domain,
                                            const QString& password, const QString& programFile,
                                            const QStringList& arguments)
{
    if (!isLocalDomain(domain))
        return winerror::NoSuchDomain;
    if (user.isEmpty() || user.contains(QChar(0)) || !isTypableAtTerminal(password))
        return winerror::LogonFailure;
    const QString su = QStandardPaths::findExecutable(QStringLiteral("su"), SystemBinFolders);
    const QString setsid =
        QStandardPaths::findExecutable(QStringLiteral("setsid"), SystemBinFolders);
    if (su.isEmpty() || setsid.isEmpty())
        return winerror::FileNotFound;

    const QString command = startCommand(setsid, absoluteProgram(programFile), arguments);
    const SuInvocation invocation = suInvocation(su, user, command);
    return outcomeCode(
        PtyLogon::run(invocation.argv, invocation.environment, password.toUtf8(), LogonTimeout));
}

QString LinuxAccounts::ErrorMessage(std::uint32_t code) const
{
    return windowsErrorText(code);
}

} // namespace quillon
