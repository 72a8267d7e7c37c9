/*
 * Finds the folder of provided profiles and reads its *.ini files into a list whose order decides
 * their numbers.
 */
#include "transfer/ProvidedProfiles.h"

#include <QDir>

namespace quillon {

QString ProvidedProfilesFolder()
{
    const QString chosen = qEnvironmentVariable("QUILLON_PROVIDED_PROFILES");
    if (!chosen.isEmpty())
        return chosen;
#ifdef Q_OS_WIN
    return qEnvironmentVariable("ProgramData") + QStringLiteral("/Quillon/profiles");
#else
    return QStringLiteral("/etc/xdg/Quillon/profiles.d");
#endif
}

QList<ProvidedProfile> ReadProvidedProfiles()
{
    const QDir folder(ProvidedProfilesFolder());
    QList<ProvidedProfile> provided;
    // Sorted by name with broken files kept, so numbers hold: a.ini and b.ini are 6 and 7 even
    // when a.ini is broken.
    for (const QString& name :
         folder.entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::System, QDir::Name)) {
        const QString path = folder.filePath(name);
        provided.append({path, ReadProfileFile(path)});
    }
    return provided;
}

} // namespace quillon
