#pragma once

#include "platform/LinkWatch.h"

#include "platform/networkmanager/LibNm.h"

#include <vector>

namespace quillon {

// NetworkManager's own word on the adapters it manages: the client's properties (devices, the
// DNS configuration, whether it runs), each device's (state, active connection, IPv4
// configuration) and each IPv4 configuration's (addresses, gateway, name servers). The client
// is made asynchronously on the thread's GLib context, which Qt's event loop runs, so nothing
// waits for NetworkManager; without a system bus there is nothing to watch and it stays silent.
class NmLinkWatch : public LinkWatch {
public:
    explicit NmLinkWatch(LinksChanged changed);
    ~NmLinkWatch() override;
    NmLinkWatch(const NmLinkWatch&) = delete;
    NmLinkWatch& operator=(const NmLinkWatch&) = delete;

private:
    struct Pending;
    static void ClientMade(GObject* source, GAsyncResult* result, gpointer pending);
    static void Notified(GObject* object, GParamSpec* property, gpointer self);
    static void DevicesChanged(NMClient* client, NMDevice* device, gpointer self);

    void Watch(NMClient* client);
    // Devices and their IPv4 configurations come and go: the handlers follow them.
    void Rehook();
    // Not within a signal's emission: a handler connected there could be called at once.
    void RehookSoon();
    void Hook(gpointer object, const char* signal, GCallback handler);
    void Unhook();

    LinksChanged changed_;
    Pending* pending_ = nullptr;
    NMClient* client_ = nullptr;
    std::vector<GObject*> hooked_;
    guint rehookSource_ = 0;
};

} // namespace quillon
