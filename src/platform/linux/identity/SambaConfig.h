#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// The [global] section of Samba's smb.conf: read and change one parameter, keeping comments,
// other lines and sections as they are. The file is replaced atomically.
class SambaConfig {
public:
    // /etc/samba/smb.conf unless given.
    explicit SambaConfig(QString path = QStringLiteral("/etc/samba/smb.conf"));

    // "" when absent.
    QString globalValue(const QString& parameter) const;
    // Sets (or, with an empty value, removes) the parameter in [global], creating the section
    // and the file when needed. Returns 0, or an errno value when the file cannot be replaced.
    int setGlobalValue(const QString& parameter, const QString& value);

private:
    QString path_;
};

} // namespace quillon
