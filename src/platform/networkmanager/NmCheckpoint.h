#pragma once

#include "platform/AdapterCheckpoint.h"
#include "platform/networkmanager/NmAnswer.h"

#include "platform/networkmanager/LibNm.h"
#include <QByteArray>

#include <memory>

namespace quillon {

class NmSession;

// NetworkManager's checkpoint of one device: its applied connection and the stored connections
// as they were, rolled back by NetworkManager itself at the rollback time: the settings a trial
// laid over the connection go, and so does a connection added after it (ours, for an adapter
// that had none up).
class NmCheckpoint : public AdapterCheckpoint {
public:
    // Throws PlatformError with NetworkManager's answer when it refuses one (one of that device
    // exists already, not authorized) or does not answer.
    NmCheckpoint(std::shared_ptr<NmSession> session, NMDevice* device, int rollbackSeconds);
    ~NmCheckpoint() override;
    NmCheckpoint(const NmCheckpoint&) = delete;
    NmCheckpoint& operator=(const NmCheckpoint&) = delete;

    void RollBackAfter(int seconds) override;
    void Keep() override;
    bool RollBack() override;

private:
    NmAnswer destroy();
    // Whether NetworkManager still holds it (it drops it when it has rolled back by itself).
    bool exists() const;
    // Waits until the device is back on the connection it had before (or, having had none, is
    // disconnected) and that activation has ended.
    bool waitUntilSettled(NMActiveConnection* duringTrial);

    std::shared_ptr<NmSession> session_;
    // Before the device's reference: a refused checkpoint leaves nothing to release.
    QByteArray path_;
    NMDevice* device_;
    // The stored connection up on the device before; empty when none was.
    QByteArray connectionBefore_;
    bool decided_ = false;
};

} // namespace quillon
