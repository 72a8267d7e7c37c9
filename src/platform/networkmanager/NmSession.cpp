/*
 * Sends requests to NetworkManager over D-Bus and turns each asynchronous answer into a bounded
 * wait, with a libnm client as the view of devices and connections. Requests pass through callNm
 * into call, which starts the operation, runs the client's main context until the result is there,
 * and notes a missed bound in unresponsive_ so that later requests are not sent at all. Adding and
 * activating then follow the path in the reply to an active connection and wait until its state
 * settles. Because the context runs during these waits, the client's cache can change across a
 * request; removeOurs and waitUntilUp therefore hold references of their own.
 */
#include "platform/networkmanager/NmSession.h"

#include "platform/PlatformError.h"
#include "platform/networkmanager/ConnectionEdit.h"
#include "platform/networkmanager/GlibWait.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quillon {

namespace {

// How long the client may take to let go of its main context once closed.
constexpr std::chrono::milliseconds kCloseBound{1000};

// Owns the GError that a GLib call writes through &error, so that every return path frees it. A
// function that hands the error on must leave nullptr here, as the swap in callNm does.
struct GErrorHolder {
    GError* error = nullptr;
    ~GErrorHolder()
    {
        if (error)
            g_error_free(error);
    }
};

// What a failed activation came to, from the reasons NetworkManager gave.
NmAnswer ActivationFailure(NMDeviceStateReason device, NMActiveConnectionStateReason active)
{
    // The device's reason alone chooses the code; the active connection's reason only appears in
    // the fallback text, where both are printed as numbers.
    switch (device) {
    case NM_DEVICE_STATE_REASON_CARRIER:
        return NmAnswer::failure(rc::NotFound, QStringLiteral("the adapter has no carrier"));
    case NM_DEVICE_STATE_REASON_IP_CONFIG_UNAVAILABLE:
    case NM_DEVICE_STATE_REASON_DHCP_START_FAILED:
    case NM_DEVICE_STATE_REASON_DHCP_ERROR:
    case NM_DEVICE_STATE_REASON_DHCP_FAILED:
        return NmAnswer::failure(rc::DHCPServiceFailed,
                                 QStringLiteral("no IPv4 configuration came (DHCP timed out "
                                                "or failed)"));
    default:
        return NmAnswer::failure(rc::UnknownFailure,
                                 QStringLiteral("the activation failed (device reason %1, "
                                                "connection reason %2)")
                                     .arg(device)
                                     .arg(active));
    }
}

// AddConnection2's and Update2's arguments: the whole connection, the flags, no further options.
GVariant* StoreArguments(NMConnection* connection, guint32 flags)
{
    // The "@" items take GVariants already built, and the tuple takes over their floating
    // references. The tuple is itself floating, and callNm sinks it.
    return g_variant_new("(@a{sa{sv}}u@a{sv})",
                         nm_connection_to_dbus(connection, NM_CONNECTION_SERIALIZE_ALL), flags,
                         g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0));
}

} // namespace

std::unique_ptr<NmSession> NmSession::open()
{
    // The client is made on the calling thread's default context, the same one that the wait below
    // has to run for the answer to arrive.
    GMainContext* context = g_main_context_ref_thread_default();
    AsyncAnswer answer(context);
    // Without the permissions: they are a round of polkit checks in NetworkManager at every
    // start, and nothing here reads them (a refused call says so itself).
    g_async_initable_new_async(NM_TYPE_CLIENT, G_PRIORITY_DEFAULT, answer.cancellable(),
                               AsyncAnswer::callback(), answer.userData(), NM_CLIENT_INSTANCE_FLAGS,
                               guint{NM_CLIENT_INSTANCE_FLAGS_NO_AUTO_FETCH_PERMISSIONS}, nullptr);
    // The result belongs to `answer`, so it must be finished below while `answer` is still in
    // scope. The context's reference is dropped before the result is looked at, so the throwing
    // path releases it too.
    GAsyncResult* result = answer.wait(kNmAnswerBound);
    g_main_context_unref(context);
    if (!result)
        throw PlatformError(NmAnswer::notAnswering()
                                .message.prepend(QStringLiteral("NetworkManager: "))
                                .toStdString());
    GErrorHolder error;
    NMClient* client = nm_client_new_finish(result, &error.error);
    // The error text is dropped: the caller sees a client that could not be made just as it sees a
    // NetworkManager that does not run.
    if (!client)
        return nullptr;
    // A client can be made without a NetworkManager on the bus, so having one proves nothing yet.
    // Nobody owns it at this point, hence the explicit unref.
    if (!nm_client_get_nm_running(client)) {
        g_object_unref(client);
        return nullptr;
    }
    return std::unique_ptr<NmSession>(new NmSession(client));
}

// Takes over the caller's reference to the client, which the destructor gives back.
NmSession::NmSession(NMClient* client) : client_(client)
{
}

NmSession::~NmSession()
{
    // libnm still has work on the context after the last reference; let it finish so that
    // nothing of the client is left behind.
    GMainContext* context = g_main_context_ref(nm_client_get_main_context(client_));
    // Context and watcher are referenced before the client is let go, as client_ can no longer be
    // asked for them afterwards. The watcher lives for as long as libnm has work pending on the
    // context, so its end is the sign awaited below.
    GObject* watcher = g_object_ref(nm_client_get_context_busy_watcher(client_));
    g_object_unref(client_);
    bool released = false;
    g_object_weak_ref(
        watcher, [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }, &released);
    g_object_unref(watcher);
    RunContextUntil(
        context, [&] { return released; }, kCloseBound);
    g_main_context_unref(context);
}

NMDevice* NmSession::managedDevice(const QString& interfaceName,
                                   const QString& hardwareAddress) const
{
    NMDevice* device = nm_client_get_device_by_iface(client_, interfaceName.toUtf8().constData());
    // The state comparison also turns away NM_DEVICE_STATE_UNKNOWN, which sorts below unmanaged.
    if (!device || !nm_device_get_managed(device)
        || nm_device_get_state(device) <= NM_DEVICE_STATE_UNMANAGED)
        return nullptr;
    // The case may differ between the two sources: "AA:BB:CC:00:11:22" matches
    // "aa:bb:cc:00:11:22". A device without an address reads as an empty string and so matches no
    // real one.
    if (QString::fromUtf8(nm_device_get_hw_address(device))
            .compare(hardwareAddress, Qt::CaseInsensitive)
        != 0)
        return nullptr;
    // Borrowed from the client's cache: the caller gets no reference to release.
    return device;
}

// `start` receives the pending answer and must pass its cancellable, callback and user data to the
// asynchronous function; otherwise the wait can only run out. The caller owns the result returned
// and must unref it after its _finish.
template<typename Start> GAsyncResult* NmSession::call(Start start, NmAnswer& answer)
{
    // Checked before `start` runs, so a refused call has no effect on NetworkManager. An earlier
    // missed bound takes precedence over NetworkManager being gone.
    if (unresponsive_ || !nm_client_get_nm_running(client_)) {
        answer = unresponsive_ ? NmAnswer::notAnswering() : NmAnswer::gone();
        return nullptr;
    }
    auto pending = std::make_unique<AsyncAnswer>(nm_client_get_main_context(client_));
    start(*pending);
    GAsyncResult* result = pending->wait(kNmAnswerBound);
    if (!result) {
        // Stays set for the rest of the session: if the second of five requests goes unanswered,
        // the last three fail here at once and only one bound is spent waiting.
        unresponsive_ = true;
        answer = NmAnswer::notAnswering();
        return nullptr;
    }
    // The result lives in the answer's state; keep it for the caller's _finish.
    g_object_ref(result);
    return result;
}

GVariant* NmSession::callNm(const char* path, const char* interface, const char* method,
                            GVariant* parameters, const char* replyType, NmAnswer& answer,
                            GError** refusal)
{
    GDBusConnection* bus = nm_client_get_dbus_connection(client_);
    // Sinking makes the parameters ours whether or not call() gets as far as sending them; the
    // unref below then frees them in both cases.
    g_variant_ref_sink(parameters);
    // No timeout of the bus's own: the bound is call()'s, after which the later calls fail at
    // once instead of each waiting again.
    GAsyncResult* result = call(
        [&](AsyncAnswer& pending) {
            g_dbus_connection_call(
                bus, NM_DBUS_SERVICE, path, interface, method, parameters,
                G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION,
                G_MAXINT, pending.cancellable(), AsyncAnswer::callback(), pending.userData());
        },
        answer);
    g_variant_unref(parameters);
    if (!result)
        return nullptr;
    GErrorHolder error;
    GVariant* reply = g_dbus_connection_call_finish(bus, result, &error.error);
    g_object_unref(result);
    if (reply)
        return reply;
    // The error moves to the caller, who must free it, and the holder keeps the caller's former
    // value. `answer` is left untouched here, so a caller passing `refusal` tells the cases apart
    // by it: set means NetworkManager refused, still nullptr means no reply came and `answer` says
    // why.
    if (refusal)
        std::swap(*refusal, error.error);
    else
        answer = NmAnswer::fromError(error.error);
    return nullptr;
}

template<typename Object>
Object* NmSession::cached(const char* path, Object* (*lookUp)(NMClient*, const char*))
{
    // A path fresh from a reply may not be in the cache yet, as the object is added only while the
    // context runs; hence the repeated look-up. The object is borrowed, and nullptr means the
    // bound passed.
    Object* object = nullptr;
    RunContextUntil(
        nm_client_get_main_context(client_),
        [&] { return (object = lookUp(client_, path)) != nullptr; }, kNmAnswerBound);
    return object;
}

NmAnswer NmSession::update(NMRemoteConnection* stored, NMConnection* connection, guint32 flags)
{
    NmAnswer answer;
    GVariant* reply =
        callNm(nm_connection_get_path(NM_CONNECTION(stored)), NM_DBUS_INTERFACE_SETTINGS_CONNECTION,
               "Update2", StoreArguments(connection, flags), "(a{sv})", answer);
    if (!reply)
        return answer;
    g_variant_unref(reply);
    return NmAnswer::done();
}

NmAnswer NmSession::addAndActivate(NMConnection* connection, NMDevice* device)
{
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "persist", g_variant_new_string("volatile"));
    NmAnswer answer;
    GVariant* reply = callNm(
        NM_DBUS_PATH, NM_DBUS_INTERFACE, "AddAndActivateConnection2",
        g_variant_new("(@a{sa{sv}}oo@a{sv})",
                      nm_connection_to_dbus(connection, NM_CONNECTION_SERIALIZE_ALL),
                      nm_object_get_path(NM_OBJECT(device)), "/", g_variant_builder_end(&options)),
        "(ooa{sv})", answer);
    if (!reply)
        return answer;
    const char* path = nullptr;
    // Only the second path, the active connection's, is wanted. "&o" points into the reply, so the
    // reply must outlive the wait that uses the path.
    g_variant_get(reply, "(&o&o@a{sv})", nullptr, &path, nullptr);
    answer = waitUntilUp(path, device);
    g_variant_unref(reply);
    return answer;
}

NmAnswer NmSession::remove(NMRemoteConnection* stored)
{
    NmAnswer answer;
    GVariant* reply =
        callNm(nm_connection_get_path(NM_CONNECTION(stored)), NM_DBUS_INTERFACE_SETTINGS_CONNECTION,
               "Delete", g_variant_new("()"), "()", answer);
    if (!reply)
        return answer;
    g_variant_unref(reply);
    return NmAnswer::done();
}

NmAnswer NmSession::removeOurs(Ours which)
{
    std::vector<NMRemoteConnection*> inUse;
    const GPtrArray* active = nm_client_get_active_connections(client_);
    // The list is filled for NotInUse only. With All it stays empty, so the search below finds
    // nothing and every connection of ours is taken.
    for (guint i = 0; which == Ours::NotInUse && active && i < active->len; ++i)
        inUse.push_back(
            nm_active_connection_get_connection(NM_ACTIVE_CONNECTION(active->pdata[i])));
    // Taken out of the cache first: it changes as the removals are announced.
    std::vector<NMRemoteConnection*> unused;
    const GPtrArray* connections = nm_client_get_connections(client_);
    for (guint i = 0; connections && i < connections->len; ++i) {
        auto* connection = NM_REMOTE_CONNECTION(connections->pdata[i]);
        // Each one kept gets a reference, held until its own removal has been answered, since the
        // cache may drop it while remove() runs the context.
        if (ConnectionEdit::IsOurs(NM_CONNECTION(connection))
            && std::find(inUse.begin(), inUse.end(), connection) == inUse.end())
            unused.push_back(NM_REMOTE_CONNECTION(g_object_ref(connection)));
    }
    NmAnswer first;
    for (NMRemoteConnection* connection : unused) {
        const NmAnswer answer = remove(connection);
        // Replaced only while it is ok, and the loop goes on after a failure: done, refused, done
        // removes two connections and returns the refusal.
        if (first.ok())
            first = answer;
        g_object_unref(connection);
    }
    return first;
}

NmAnswer NmSession::apply(NMRemoteConnection* stored, NMDevice* device, bool anew)
{
    // Without `anew` the call can still end in an activation, when reapply finds that the change
    // cannot be made in place.
    return anew ? activate(stored, device) : reapply(stored, device);
}

NmAnswer NmSession::reapply(NMRemoteConnection* stored, NMDevice* device)
{
    NmAnswer answer;
    GErrorHolder error;
    // No settings: NetworkManager takes those stored for the connection up on the device.
    GVariant* reply = callNm(
        nm_object_get_path(NM_OBJECT(device)), NM_DBUS_INTERFACE_DEVICE, "Reapply",
        g_variant_new("(@a{sa{sv}}tu)", g_variant_new_array(G_VARIANT_TYPE("{sa{sv}}"), nullptr, 0),
                      guint64{0}, guint32{0}),
        "()", answer, &error.error);
    if (reply) {
        g_variant_unref(reply);
        return NmAnswer::done();
    }
    // Neither reply nor error means the call was not answered or not sent; activating instead
    // would only fail the same way.
    if (!error.error)
        return answer;
    // Some changes cannot be made in place, and a connection still coming up has no place yet:
    // a new activation takes them all.
    if (g_error_matches(error.error, NM_DEVICE_ERROR, NM_DEVICE_ERROR_INCOMPATIBLE_CONNECTION)
        || g_error_matches(error.error, NM_DEVICE_ERROR, NM_DEVICE_ERROR_NOT_ACTIVE))
        return activate(stored, device);
    return NmAnswer::fromError(error.error);
}

NmAnswer NmSession::activate(NMRemoteConnection* stored, NMDevice* device)
{
    NmAnswer answer;
    GVariant* reply = callNm(NM_DBUS_PATH, NM_DBUS_INTERFACE, "ActivateConnection",
                             g_variant_new("(ooo)", nm_connection_get_path(NM_CONNECTION(stored)),
                                           nm_object_get_path(NM_OBJECT(device)), "/"),
                             "(o)", answer);
    if (!reply)
        return answer;
    const char* path = nullptr;
    // The path points into the reply, which is therefore released only after the wait.
    g_variant_get(reply, "(&o)", &path);
    answer = waitUntilUp(path, device);
    g_variant_unref(reply);
    return answer;
}

NmAnswer NmSession::waitUntilUp(const char* activePath, NMDevice* device)
{
    NMObject* active = cached<NMObject>(activePath, nm_client_get_object_by_path);
    // The look-up gives any kind of cached object, so the type is checked before the cast below.
    if (!active || !NM_IS_ACTIVE_CONNECTION(active))
        return NmAnswer::notAnswering();
    // The cache lets go of it once the connection is down, which may come while we wait.
    g_object_ref(active);
    const NmAnswer answer = waitUntilUp(NM_ACTIVE_CONNECTION(active), device);
    g_object_unref(active);
    return answer;
}

NmAnswer NmSession::waitUntilUp(NMActiveConnection* active, NMDevice* device)
{
    // The failure reason is caught while the wait runs, because the device soon leaves the failed
    // state and its reason then changes. A device that fails with
    // NM_DEVICE_STATE_REASON_DHCP_FAILED and then disconnects is thus still reported as
    // DHCPServiceFailed.
    NMDeviceStateReason failedFor = NM_DEVICE_STATE_REASON_NONE;
    const auto settled = [&] {
        if (nm_device_get_state(device) == NM_DEVICE_STATE_FAILED)
            failedFor = nm_device_get_state_reason(device);
        const NMActiveConnectionState state = nm_active_connection_get_state(active);
        // Unknown and activating sort below activated and keep the wait going; deactivating and
        // deactivated sort above it and end it as a failure.
        return !nm_client_get_nm_running(client_) || state == NM_ACTIVE_CONNECTION_STATE_ACTIVATED
            || state >= NM_ACTIVE_CONNECTION_STATE_DEACTIVATING;
    };
    if (!RunContextUntil(nm_client_get_main_context(client_), settled, kNmActivationBound))
        return NmAnswer::failure(rc::UnknownFailure,
                                 QStringLiteral("the connection did not come up within %1 s")
                                     .arg(kNmActivationBound.count() / 1000));
    // The wait also ends when NetworkManager stops, so this is asked before the states, which mean
    // nothing by then.
    if (!nm_client_get_nm_running(client_))
        return NmAnswer::gone();
    if (nm_active_connection_get_state(active) == NM_ACTIVE_CONNECTION_STATE_ACTIVATED)
        return NmAnswer::done();
    // The failed state was not seen during the wait, or gave no reason; the device's present
    // reason is the best left.
    if (failedFor == NM_DEVICE_STATE_REASON_NONE)
        failedFor = nm_device_get_state_reason(device);
    return ActivationFailure(failedFor, nm_active_connection_get_state_reason(active));
}

} // namespace quillon
