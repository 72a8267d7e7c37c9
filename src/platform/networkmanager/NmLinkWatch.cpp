/*
 * Calls the given callback when the client, a device or a device's IPv4 configuration reports a
 * changed property, or when a device comes or goes. The constructor starts making the client;
 * ClientMade passes it to Watch, which connects the handlers through Rehook. Changes to the set of
 * watched objects schedule a Rehook from an idle source, while the callback runs at once. The
 * destructor undoes whichever stage was reached.
 */
#include "platform/networkmanager/NmLinkWatch.h"

#include <cstring>

namespace quillon {

// Outlives the watch while the client is being made: the answer then only frees what came.
struct NmLinkWatch::Pending {
    NmLinkWatch* watch;
    GCancellable* cancellable;
};

NmLinkWatch::NmLinkWatch(LinksChanged changed) : changed_(std::move(changed))
{
    pending_ = new Pending{this, g_cancellable_new()};
    nm_client_new_async(pending_->cancellable, &NmLinkWatch::ClientMade, pending_);
}

NmLinkWatch::~NmLinkWatch()
{
    // The cancelled call still ends in ClientMade, which frees Pending; the null `watch` tells it
    // that this object is gone.
    if (pending_) {
        pending_->watch = nullptr;
        g_cancellable_cancel(pending_->cancellable);
    }
    // The idle source holds a bare `this`, so it must not outlive the watch.
    if (rehookSource_)
        g_source_remove(rehookSource_);
    Unhook();
    if (client_)
        g_object_unref(client_);
}

void NmLinkWatch::ClientMade(GObject*, GAsyncResult* result, gpointer data)
{
    auto* pending = static_cast<Pending*>(data);
    NMClient* client = nm_client_new_finish(result, nullptr);
    if (pending->watch) {
        // Pending is deleted below, so the destructor must no longer find it here.
        pending->watch->pending_ = nullptr;
        if (client)
            pending->watch->Watch(client);
    } else if (client) {
        g_object_unref(client);
    }
    g_object_unref(pending->cancellable);
    delete pending;
}

void NmLinkWatch::Watch(NMClient* client)
{
    client_ = client;
    Rehook();
}

void NmLinkWatch::Notified(GObject*, GParamSpec* property, gpointer self)
{
    auto* watch = static_cast<NmLinkWatch*>(self);
    // The device now has another configuration object, which has no handler yet.
    if (std::strcmp(g_param_spec_get_name(property), NM_DEVICE_IP4_CONFIG) == 0)
        watch->RehookSoon();
    watch->changed_();
}

void NmLinkWatch::DevicesChanged(NMClient*, NMDevice*, gpointer self)
{
    auto* watch = static_cast<NmLinkWatch*>(self);
    watch->RehookSoon();
    watch->changed_();
}

void NmLinkWatch::RehookSoon()
{
    // Several changes before the idle source runs share one Rehook.
    if (rehookSource_)
        return;
    rehookSource_ = g_idle_add(
        [](gpointer self) {
            auto* watch = static_cast<NmLinkWatch*>(self);
            // The source ends with this run. A kept id would block later rehooks and make the
            // destructor remove a source that no longer exists.
            watch->rehookSource_ = 0;
            watch->Rehook();
            return G_SOURCE_REMOVE;
        },
        this);
}

void NmLinkWatch::Hook(gpointer object, const char* signal, GCallback handler)
{
    if (!object)
        return;
    g_signal_connect(object, signal, handler, this);
    // Disconnecting by data drops all of an object's handlers at once, so one entry serves the
    // client's three hooks. This relies on hooking the same object in succession. The reference
    // keeps it valid until Unhook.
    if (hooked_.empty() || hooked_.back() != object)
        hooked_.push_back(G_OBJECT(g_object_ref(object)));
}

void NmLinkWatch::Unhook()
{
    for (GObject* object : hooked_) {
        g_signal_handlers_disconnect_by_data(object, this);
        g_object_unref(object);
    }
    hooked_.clear();
}

void NmLinkWatch::Rehook()
{
    Unhook();
    const auto notified = G_CALLBACK(&NmLinkWatch::Notified);
    Hook(client_, "notify", notified);
    Hook(client_, "device-added", G_CALLBACK(&NmLinkWatch::DevicesChanged));
    Hook(client_, "device-removed", G_CALLBACK(&NmLinkWatch::DevicesChanged));
    const GPtrArray* devices = nm_client_get_devices(client_);
    for (guint i = 0; devices && i < devices->len; ++i) {
        auto* device = NM_DEVICE(devices->pdata[i]);
        Hook(device, "notify", notified);
        Hook(nm_device_get_ip4_config(device), "notify", notified);
    }
}

} // namespace quillon
