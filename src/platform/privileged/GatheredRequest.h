#pragma once

#include "platform/AdapterConfig.h"
#include "platform/privileged/ApplyChannel.h"

#include <memory>
#include <optional>
#include <vector>

namespace quillon {

class MachineIdentity;

// One activation's changes as one request, for a channel that takes the whole activation at
// once: from the adapter's BeginChanges to its CommitChanges every change of the adapter and of
// the machine's names is kept with its group and answered rc::Gathered; the commit sends them
// all and gives each group its code from the one reply. A request the other side refuses
// changes nothing, and every group says so.
class GatheredRequest {
public:
    // identity: the direct one, for the system's words on a rename's or a join's failure.
    GatheredRequest(std::shared_ptr<const ApplyChannel> channel, const MachineIdentity& identity);

    // From now on the changes are kept for the adapter (its interface name); what an earlier
    // activation left unsent is dropped.
    void Begin(const QString& adapter);
    bool Gathering() const { return adapter_.has_value(); }
    // Keeps the step for the commit.
    ResultCode Add(AdapterGroup group, ApplyStep step);
    // Sends what was kept as one request and ends the gathering; each group in the order of the
    // activation's rows. Empty when nothing was kept. Throws PlatformError, with nothing kept
    // any longer, when the channel cannot take the request.
    std::vector<GroupResult> Commit();
    // Ends the gathering without sending anything.
    void Drop();

private:
    GroupResult ResultOf(AdapterGroup group, const std::vector<ResultCode>& codes,
                         const std::vector<ApplyOperation>& operations) const;

    std::shared_ptr<const ApplyChannel> channel_;
    const MachineIdentity& identity_;
    std::optional<QString> adapter_;
    std::vector<ApplyStep> steps_;
    std::vector<AdapterGroup> groups_; // each step's
};

} // namespace quillon
