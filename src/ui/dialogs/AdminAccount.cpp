/*
 * Keeps the administrator account in the settings file, with name, domain and password enciphered
 * and the don't-show flag as a plain boolean. Reading deciphers the three texts that
 * ReadGlobalSettings returns; storing enciphers them and commits them together with the flag.
 * RelaunchDomain touches no file: it only turns the spellings of "this computer" into an empty
 * domain.
 */
#include "ui/dialogs/AdminAccount.h"

#include "settings/CredentialCipher.h"
#include "settings/GlobalSettings.h"
#include "settings/IniFile.h"

#include <QStringList>

namespace quillon {

namespace {

const QString kNameKey = QStringLiteral("AName");
const QString kDomainKey = QStringLiteral("ADomain");
const QString kPasswordKey = QStringLiteral("APass");
const QString kDontShowKey = QStringLiteral("ADontShow");

// The cipher works on the system's 8-bit text, UTF-8 here; the stored form is ASCII.
QString Enciphered(const QString& plain)
{
    return QString::fromLatin1(EncryptText(plain.toUtf8(), CredentialKey()));
}

QString Deciphered(const QString& stored)
{
    return QString::fromUtf8(DecryptText(stored.toLatin1(), CredentialKey()));
}

} // namespace

AdminAccount ReadAdminAccount(const IniFile& ini)
{
    const GlobalSettings settings = ReadGlobalSettings(ini);
    return {Deciphered(settings.aName), Deciphered(settings.aDomain), Deciphered(settings.aPass),
            settings.aDontShow};
}

void StoreAdminAccount(IniFile& ini, const AdminAccount& account)
{
    // The four values form one account, so commit() comes after the last of them.
    IniBatch batch(ini);
    ini.writeString(kSettingsSection, kNameKey, Enciphered(account.name));
    ini.writeString(kSettingsSection, kDomainKey, Enciphered(account.domain));
    ini.writeString(kSettingsSection, kPasswordKey, Enciphered(account.password));
    ini.writeBool(kSettingsSection, kDontShowKey, account.dontShow);
    batch.commit();
}

QString RelaunchDomain(const QString& domain)
{
    // Whole strings are compared, ignoring case: "LOCALHOST" gives an empty domain, while
    // "localhost2" comes back unchanged.
    static const QStringList thisComputer = {
        QString(), QStringLiteral(" "), QStringLiteral("localhost"), QStringLiteral("127.0.0.1")};
    return thisComputer.contains(domain, Qt::CaseInsensitive) ? QString() : domain;
}

} // namespace quillon
