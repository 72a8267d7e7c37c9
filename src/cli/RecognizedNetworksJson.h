#pragma once

#include <QByteArray>
#include <QList>

namespace quillon {

struct RecognizedNetwork;

// quillon --which --json: the facts of --which's lines as one document
// (docs/quillon-json.schema.json): each adapter looked at, the number of the profile of the
// network seen there and its name (both null when no profile knows it), the network's fields
// under the names a profile's Networks key uses, and the exit status.
QByteArray RecognizedNetworksDocument(const QList<RecognizedNetwork>& networks, int status);

} // namespace quillon
