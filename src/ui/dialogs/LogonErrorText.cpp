#include "ui/dialogs/LogonErrorText.h"

#include "lang/LangText.h"
#include "platform/Accounts.h"

#include <optional>

namespace quillon {

namespace {

#ifndef Q_OS_WIN
// The Windows error numbers the su restart reports, and the texts that say what happened.
std::optional<Text> ReasonText(std::uint32_t code)
{
    switch (code) {
    case 1326: // logon failure: su refused the name or the password
        return Text::LogonRefused;
    case 1355: // no such domain: only this computer's accounts can be used
        return Text::OnlyLocalAccounts;
    case 2: // su, setsid or the program is missing
        return Text::RestartToolsMissing;
    case 5: // the account may not run the program
        return Text::AccountMayNotRun;
    case 1907: // the password must be changed first
        return Text::PasswordExpired;
    case 1460: // su did not answer in time
        return Text::SuNoAnswer;
    default:
        return std::nullopt;
    }
}
#endif

} // namespace

QString LogonErrorText(std::uint32_t code, const Accounts& accounts)
{
#ifdef Q_OS_WIN
    return LangText(Text::Error) + u' ' + QString::number(code) + QStringLiteral("\n\r")
        + accounts.ErrorMessage(code);
#else
    const std::optional<Text> reason = ReasonText(code);
    return LangText(Text::Error) + QStringLiteral(": ")
        + (reason ? LangText(*reason) : accounts.ErrorMessage(code));
#endif
}

} // namespace quillon
