#pragma once

#include "platform/networkmanager/NmAnswer.h"

#include "platform/networkmanager/LibNm.h"
#include <QString>

#include <memory>

namespace quillon {

// One connection to NetworkManager through libnm, shared by the adapters of one listing or
// activation. Every request is bounded (kNmAnswerBound); once NetworkManager has let one pass
// unanswered, the later ones fail at once instead of waiting again.
class NmSession {
public:
    // nullptr when NetworkManager does not run (or there is no system bus); throws PlatformError
    // when it runs but does not answer within the bound.
    static std::unique_ptr<NmSession> open();
    ~NmSession();
    NmSession(const NmSession&) = delete;
    NmSession& operator=(const NmSession&) = delete;

    // The device of that interface when NetworkManager manages it (Managed, state above
    // unmanaged) and it is the link of this machine with that hardware address, not a namesake
    // in another network namespace.
    NMDevice* managedDevice(const QString& interfaceName, const QString& hardwareAddress) const;
    // The stored connection of that name bound to the interface, nullptr when there is none.
    NMRemoteConnection* storedConnection(const QString& id, const QString& interfaceName) const;

    // Stores a new connection on disk; `stored` is set to it.
    NmAnswer add(NMConnection* connection, NMRemoteConnection** stored);
    NmAnswer update(NMRemoteConnection* stored, NMConnection* connection);
    // Brings the stored connection up on the device: activates it (and waits until it is up,
    // within kNmActivationBound) unless it is active there already, then the changed settings
    // are reapplied in place. `anew` activates it in any case: a reapply answers before the
    // DHCP client it restarts has a lease, and so would call a lease that never comes done.
    NmAnswer apply(NMRemoteConnection* stored, NMDevice* device, bool anew);

    // Whether the stored connection is up on the device now.
    bool isActiveOn(NMRemoteConnection* stored, NMDevice* device) const;

    // One method call to NetworkManager that may need authorization, with the flag that lets
    // polkit ask the desktop user (libnm's own calls go without it). The reply, or nullptr
    // with `answer` set; NetworkManager's error goes to `refusal` instead when it is given.
    // Takes `parameters` if floating.
    GVariant* callNm(const char* path, const char* interface, const char* method,
                     GVariant* parameters, const char* replyType, NmAnswer& answer,
                     GError** refusal = nullptr);
    NMClient* client() const { return client_; }

private:
    explicit NmSession(NMClient* client);
    NmAnswer activate(NMRemoteConnection* stored, NMDevice* device);
    NmAnswer reapply(NMRemoteConnection* stored, NMDevice* device);
    NmAnswer waitUntilUp(NMActiveConnection* active, NMDevice* device);
    // The call's result, or nullptr with `answer` set when there was none in time.
    template<typename Start> GAsyncResult* call(Start start, NmAnswer& answer);
    // The object of that path from the client's cache, once it is there (within the bound).
    template<typename Object>
    Object* cached(const char* path, Object* (*lookUp)(NMClient*, const char*));

    NMClient* client_;
    bool unresponsive_ = false;
};

} // namespace quillon
