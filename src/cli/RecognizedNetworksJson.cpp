/*
 * Writes the networks seen on the adapters as one indented JSON document together with the exit
 * status it is given.
 */
#include "cli/RecognizedNetworksJson.h"

#include "engine/KnownNetworks.h"
#include "engine/NetworkRecognition.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillon {

QByteArray RecognizedNetworksDocument(const QList<RecognizedNetwork>& networks, int status)
{
    QJsonArray adapters;
    for (const RecognizedNetwork& network : networks) {
        QJsonObject seen;
        // The keys come from NetworkFields, so a field added there appears here without a change.
        for (const auto& [name, value] : NetworkFields(network.seen))
            seen.insert(name, value);
        // An unknown network gets null for the profile because 0 is a valid profile number. The
        // name follows the same test, so the two are null together. QJsonObject keeps its keys
        // sorted, so the order written here is not the order in the output.
        adapters.append(QJsonObject{
            {QStringLiteral("adapter"), network.settingId},
            {QStringLiteral("profile"),
             network.profile ? QJsonValue(*network.profile) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("name"),
             network.profile ? QJsonValue(network.profileName) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("network"), seen}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("networks"), adapters},
                                     {QStringLiteral("status"), status}})
        .toJson(QJsonDocument::Indented);
}

} // namespace quillon
