#include "ui/dialogs/LogonErrorText.h"

#include "lang/LangText.h"
#include "platform/Accounts.h"

namespace quillon {

namespace {

#ifndef Q_OS_WIN
// The Windows error numbers the su restart reports, and the texts that say what happened.
int ReasonText(std::uint32_t code)
{
    switch (code) {
    case 1326: // logon failure: su refused the name or the password
        return 1138;
    case 1355: // no such domain: only this computer's accounts can be used
        return 1139;
    case 2: // su, setsid or the program is missing
        return 1140;
    case 5: // the account may not run the program
        return 1141;
    case 1907: // the password must be changed first
        return 1142;
    case 1460: // su did not answer in time
        return 1143;
    default:
        return 0;
    }
}
#endif

} // namespace

QString LogonErrorText(std::uint32_t code, const Accounts& accounts)
{
#ifdef Q_OS_WIN
    return LangText(123) + u' ' + QString::number(code) + QStringLiteral("\n\r")
        + accounts.ErrorMessage(code);
#else
    const int reason = ReasonText(code);
    return LangText(123) + QStringLiteral(": ")
        + (reason != 0 ? LangText(reason) : accounts.ErrorMessage(code));
#endif
}

} // namespace quillon
