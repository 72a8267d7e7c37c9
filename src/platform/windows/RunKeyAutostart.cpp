/*
 * Writes or deletes one value under the current user's Run key. A key that cannot be opened gives
 * false, while a failed write or removal throws with the system's text.
 */
#include "platform/windows/RunKeyAutostart.h"

#include "platform/PlatformError.h"
#include "platform/windows/Registry.h"
#include "platform/windows/WindowsErrorText.h"

#include <QDir>

namespace quillon {

QString RunKeyAutostart::commandLine(const QString& programPath, const QString& suffix)
{
    // The suffix follows the closing quote directly, so it must bring its own leading blank: C:/My
    // Apps/a.exe with the suffix " /min" gives "C:\My Apps\a.exe" /min.
    return QLatin1Char('"') + QDir::toNativeSeparators(programPath) + QLatin1Char('"') + suffix;
}

bool RunKeyAutostart::SetAutostart(const QString& valueName, const QString& programPath,
                                   bool enable, const QString& suffix)
{
    RegistryKey key(HKEY_CURRENT_USER, QString::fromWCharArray(kRunKey),
                    KEY_SET_VALUE | KEY_QUERY_VALUE);
    if (!key.isOpen())
        return false;
    // Removal needs the name alone and also succeeds when the value is already gone, so switching
    // off twice is no error.
    const LSTATUS status =
        enable ? key.setText(valueName, commandLine(programPath, suffix)) : key.remove(valueName);
    if (status != ERROR_SUCCESS)
        throw PlatformError((QStringLiteral("The autostart entry ") + valueName
                             + QStringLiteral(" could not be ")
                             + (enable ? QStringLiteral("written: ") : QStringLiteral("removed: "))
                             + SystemMessage(static_cast<DWORD>(status)))
                                .toStdString());
    return true;
}

} // namespace quillon
