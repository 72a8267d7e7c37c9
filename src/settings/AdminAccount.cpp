#include "settings/AdminAccount.h"

#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/cipher/CredentialCipher.h"

#include <QStringList>

namespace quillon {

namespace {

// The cipher works on the system's 8-bit text, UTF-8 here; the stored form is ASCII.
QString Enciphered(const QString& plain)
{
    return QString::fromLatin1(EncryptText(plain.toUtf8(), CredentialKey()));
}

QString Deciphered(const QString& stored)
{
    // An empty stored text leaves no bytes to decrypt and so comes back empty.
    return QString::fromUtf8(DecryptText(stored.toLatin1(), CredentialKey()));
}

} // namespace

AdminAccount ReadAdminAccount(const IniFile& ini)
{
    using enum SettingKey;
    return {Deciphered(ReadTextSetting(ini, AName)), Deciphered(ReadTextSetting(ini, ADomain)),
            Deciphered(ReadTextSetting(ini, APass)), ReadBoolSetting(ini, ADontShow)};
}

void StoreAdminAccount(IniFile& ini, const AdminAccount& account)
{
    IniBatch batch(ini);
    using enum SettingKey;
    WriteTextSetting(ini, AName, Enciphered(account.name));
    WriteTextSetting(ini, ADomain, Enciphered(account.domain));
    WriteTextSetting(ini, APass, Enciphered(account.password));
    WriteBoolSetting(ini, ADontShow, account.dontShow);
    batch.commit();
}

void ForgetAdminAccount(IniFile& ini)
{
    StoreAdminAccount(ini, {{}, {}, {}, ReadAdminAccount(ini).dontShow});
}

QString RelaunchDomain(const QString& domain)
{
    static const QStringList thisComputer = {
        QString(), QStringLiteral(" "), QStringLiteral("localhost"), QStringLiteral("127.0.0.1")};
    // Whole texts are compared: "LOCALHOST" becomes no domain, while two blanks or "localhost "
    // are handed on unchanged.
    return thisComputer.contains(domain, Qt::CaseInsensitive) ? QString() : domain;
}

} // namespace quillon
