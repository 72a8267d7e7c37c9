#pragma once

#include <QString>

namespace quillon {

class IniFile;

// The administrator account kept in section "Settings" (AName, ADomain, APass enciphered,
// ADontShow), in plain text while the program uses it.
struct AdminAccount {
    QString name;
    QString domain;
    QString password;
    bool dontShow = false;
};

AdminAccount ReadAdminAccount(const IniFile& ini);
// One replacement of the file; each value enciphered under a freshly derived key. The cipher
// only hides the values (anyone with the program can decipher them): it is no encryption.
void StoreAdminAccount(IniFile& ini, const AdminAccount& account);
// An account the system refused is not kept: name, domain and password are emptied, the
// dialog's choice (ADontShow) stays.
void ForgetAdminAccount(IniFile& ini);

// The domain as the restart takes it: "", a single blank, "localhost" and "127.0.0.1" all mean
// this computer and are passed as no domain.
QString RelaunchDomain(const QString& domain);

} // namespace quillon
