#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace quillon {

class AdapterConfigService;

// A profile an administrator provides is applied like the user's own: from a private copy of
// the user's settings.ini (its options hold) in which the provided profile stands as section
// `number` with the adapter that matches it here. The user's own file is never written.
class ProvidedProfileSettings {
public:
    // The number names a provided profile that is there (broken or not): decimal text, from 6
    // on, within the count of the folder's files.
    static bool NamesProvidedProfile(const QString& number);

    // Nothing, with the reason in problem, when the profile is broken, not there, or no adapter
    // here matches it.
    static std::unique_ptr<ProvidedProfileSettings> Prepare(const QString& settingsPath,
                                                            const QString& number,
                                                            AdapterConfigService& adapters,
                                                            QString& problem);

    // The copy to activate from; it goes when this object does.
    QString path() const;

private:
    ProvidedProfileSettings() = default;

    QTemporaryDir folder_;
};

} // namespace quillon
