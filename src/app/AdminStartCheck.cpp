#include "app/AdminStartCheck.h"

#include "lang/LangText.h"
#include "platform/Accounts.h"
#include "settings/AdminAccount.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "ui/dialogs/AdminAccountWindow.h"

#include <QCoreApplication>
#include <cstdio>

namespace quillon {

namespace {

bool TakesProfileNumber(const QString& firstArgument)
{
    return firstArgument == u"-a" || firstArgument == u"-as";
}

void ReportFailedRestart(const QString& reason)
{
    std::fprintf(
        stderr,
        "Quillon: no restart under the stored administrator account (%s); going on with this "
        "user's rights\n",
        qPrintable(reason));
    std::fflush(stderr);
}

// The system refused the stored account (its password changed, say): it is not kept. A file
// that cannot be written must not keep the program from starting.
void ForgetRefusedAccount(const QString& settingsPath)
{
    try {
        IniFile ini(settingsPath);
        ForgetAdminAccount(ini);
    } catch (const IniWriteError& error) {
        std::fprintf(stderr, "Quillon: the refused administrator account stays stored: %s\n",
                     error.what());
    }
}

} // namespace

QString FoldedUserName(const QString& name)
{
    QString folded = name;
    for (QChar& c : folded) {
        // Other letters stay as they are: "jürgen" becomes "JüRGEN".
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return folded;
}

QStringList RelaunchArguments(const QStringList& commandLine)
{
    const QStringList given = commandLine.mid(1);
    if (given.isEmpty())
        return {};
    // The profile number goes along, or the new instance would be asked to activate nothing.
    return TakesProfileNumber(given.front()) ? given.mid(0, 2) : given.mid(0, 1);
}

AdminStartOutcome AdminStartCheck(Accounts& accounts, const QString& settingsPath,
                                  const QStringList& commandLine, AdminDialogUse dialog)
{
    if (accounts.IsUserAdmin())
        return AdminStartOutcome::GoOn;

    const AdminAccount stored = ReadAdminAccount(IniFile(settingsPath));
    // The desktop asks for each change itself; a stored account is only used where the user
    // chose to keep one.
    if (accounts.AuthorizesThroughDesktop() && stored.name.isEmpty())
        return AdminStartOutcome::GoOn;
    const QString programFile = QCoreApplication::applicationFilePath();
    // Restarting as ourselves would only come back here without rights: that counts as failed.
    const bool sameAccount =
        FoldedUserName(stored.name) == FoldedUserName(accounts.CurrentUserName());
    std::uint32_t code = 0;
    if (!sameAccount) {
        code = accounts.RelaunchAsUser(stored.name, RelaunchDomain(stored.domain), stored.password,
                                       programFile, RelaunchArguments(commandLine));
        if (code == 0)
            return AdminStartOutcome::EndThisInstance;
        if (code == kLogonFailure && !stored.name.isEmpty())
            ForgetRefusedAccount(settingsPath);
    }
    if (stored.dontShow)
        return AdminStartOutcome::GoOn;
    if (dialog == AdminDialogUse::None) {
        ReportFailedRestart(sameAccount ? QStringLiteral("it is this user's own")
                                        : QString::number(code) + QStringLiteral(": ")
                                    + accounts.ErrorMessage(code));
        return AdminStartOutcome::GoOn;
    }
    // The main window, which selects the stored language, is made only after this check.
    SelectLanguage(ReadTextSetting(IniFile(settingsPath), SettingKey::Language));
    AdminAccountWindow form(accounts, settingsPath, programFile);
    return form.exec() == QDialog::Accepted ? AdminStartOutcome::EndThisInstance
                                            : AdminStartOutcome::GoOn;
}

} // namespace quillon
