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
    // Replaces the settings of the connection in memory only (`flags`: the Update2 flags that
    // say how), the file on disk left as it is.
    NmAnswer update(NMRemoteConnection* stored, NMConnection* connection, guint32 flags);
    // Adds the connection in memory, volatile (NetworkManager drops it once it is down), and
    // brings it up on the device, waiting until it is up within kNmActivationBound.
    NmAnswer addAndActivate(NMConnection* connection, NMDevice* device);
    NmAnswer remove(NMRemoteConnection* stored);
    // Removes the connections this program made ("Quillon: …"), those no device has up or
    // all of them; the first refusal, if any.
    enum class Ours { NotInUse, All };
    NmAnswer removeOurs(Ours which);
    // Brings the connection up on the device again: the changed settings are reapplied in
    // place, or with `anew` it is activated again (and waited for, within kNmActivationBound):
    // a reapply answers before the DHCP client it restarts has a lease, and so would call a
    // lease that never comes done.
    NmAnswer apply(NMRemoteConnection* stored, NMDevice* device, bool anew);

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
    // The active connection of that path, once the client's cache holds it.
    NmAnswer waitUntilUp(const char* activePath, NMDevice* device);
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
