#include "platform/networkmanager/NmSession.h"

#include "platform/PlatformError.h"
#include "platform/networkmanager/GlibWait.h"

namespace quillon {

namespace {

// How long the client may take to let go of its main context once closed.
constexpr std::chrono::milliseconds kCloseBound{1000};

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

} // namespace

std::unique_ptr<NmSession> NmSession::open()
{
    GMainContext* context = g_main_context_ref_thread_default();
    AsyncAnswer answer(context);
    nm_client_new_async(answer.cancellable(), AsyncAnswer::callback(), answer.userData());
    GAsyncResult* result = answer.wait(kNmAnswerBound);
    g_main_context_unref(context);
    if (!result)
        throw PlatformError(NmAnswer::notAnswering()
                                .message.prepend(QStringLiteral("NetworkManager: "))
                                .toStdString());
    GErrorHolder error;
    NMClient* client = nm_client_new_finish(result, &error.error);
    if (!client)
        return nullptr;
    if (!nm_client_get_nm_running(client)) {
        g_object_unref(client);
        return nullptr;
    }
    return std::unique_ptr<NmSession>(new NmSession(client));
}

NmSession::NmSession(NMClient* client) : client_(client)
{
}

NmSession::~NmSession()
{
    // libnm still has work on the context after the last reference; let it finish so that
    // nothing of the client is left behind.
    GMainContext* context = g_main_context_ref(nm_client_get_main_context(client_));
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
    if (!device || !nm_device_get_managed(device)
        || nm_device_get_state(device) <= NM_DEVICE_STATE_UNMANAGED)
        return nullptr;
    if (QString::fromUtf8(nm_device_get_hw_address(device))
            .compare(hardwareAddress, Qt::CaseInsensitive)
        != 0)
        return nullptr;
    return device;
}

NMRemoteConnection* NmSession::storedConnection(const QString& id,
                                                const QString& interfaceName) const
{
    const GPtrArray* connections = nm_client_get_connections(client_);
    for (guint i = 0; i < connections->len; ++i) {
        auto* connection = NM_CONNECTION(connections->pdata[i]);
        if (QString::fromUtf8(nm_connection_get_id(connection)) == id
            && QString::fromUtf8(nm_connection_get_interface_name(connection)) == interfaceName)
            return NM_REMOTE_CONNECTION(connection);
    }
    return nullptr;
}

template<typename Start> GAsyncResult* NmSession::call(Start start, NmAnswer& answer)
{
    if (unresponsive_ || !nm_client_get_nm_running(client_)) {
        answer = unresponsive_ ? NmAnswer::notAnswering() : NmAnswer::gone();
        return nullptr;
    }
    auto pending = std::make_unique<AsyncAnswer>(nm_client_get_main_context(client_));
    start(*pending);
    GAsyncResult* result = pending->wait(kNmAnswerBound);
    if (!result) {
        unresponsive_ = true;
        answer = NmAnswer::notAnswering();
        return nullptr;
    }
    // The result lives in the answer's state; keep it for the caller's _finish.
    g_object_ref(result);
    return result;
}

NmAnswer NmSession::add(NMConnection* connection, NMRemoteConnection** stored)
{
    NmAnswer answer;
    GAsyncResult* result = call(
        [&](AsyncAnswer& pending) {
            nm_client_add_connection2(
                client_, nm_connection_to_dbus(connection, NM_CONNECTION_SERIALIZE_ALL),
                NM_SETTINGS_ADD_CONNECTION2_FLAG_TO_DISK, nullptr, TRUE, pending.cancellable(),
                AsyncAnswer::callback(), pending.userData());
        },
        answer);
    if (!result)
        return answer;
    GErrorHolder error;
    *stored = nm_client_add_connection2_finish(client_, result, nullptr, &error.error);
    g_object_unref(result);
    if (!*stored)
        return NmAnswer::fromError(error.error);
    // The client's cache keeps its own reference for as long as the connection exists.
    g_object_unref(*stored);
    return NmAnswer::done();
}

NmAnswer NmSession::update(NMRemoteConnection* stored, NMConnection* connection)
{
    NmAnswer answer;
    GAsyncResult* result = call(
        [&](AsyncAnswer& pending) {
            nm_remote_connection_update2(
                stored, nm_connection_to_dbus(connection, NM_CONNECTION_SERIALIZE_ALL),
                NM_SETTINGS_UPDATE2_FLAG_TO_DISK, nullptr, pending.cancellable(),
                AsyncAnswer::callback(), pending.userData());
        },
        answer);
    if (!result)
        return answer;
    GErrorHolder error;
    GVariant* out = nm_remote_connection_update2_finish(stored, result, &error.error);
    g_object_unref(result);
    if (!out)
        return NmAnswer::fromError(error.error);
    g_variant_unref(out);
    return NmAnswer::done();
}

NmAnswer NmSession::apply(NMRemoteConnection* stored, NMDevice* device, bool anew)
{
    return !anew && isActiveOn(stored, device) ? reapply(stored, device) : activate(stored, device);
}

bool NmSession::isActiveOn(NMRemoteConnection* stored, NMDevice* device) const
{
    NMActiveConnection* active = nm_device_get_active_connection(device);
    return active && nm_active_connection_get_connection(active) == stored
        && nm_active_connection_get_state(active) == NM_ACTIVE_CONNECTION_STATE_ACTIVATED;
}

NmAnswer NmSession::reapply(NMRemoteConnection* stored, NMDevice* device)
{
    NmAnswer answer;
    GAsyncResult* result = call(
        [&](AsyncAnswer& pending) {
            nm_device_reapply_async(device, nullptr, 0, 0, pending.cancellable(),
                                    AsyncAnswer::callback(), pending.userData());
        },
        answer);
    if (!result)
        return answer;
    GErrorHolder error;
    const bool reapplied = nm_device_reapply_finish(device, result, &error.error);
    g_object_unref(result);
    if (reapplied)
        return NmAnswer::done();
    // Some changes cannot be made in place; a new activation takes them all.
    if (g_error_matches(error.error, NM_DEVICE_ERROR, NM_DEVICE_ERROR_INCOMPATIBLE_CONNECTION))
        return activate(stored, device);
    return NmAnswer::fromError(error.error);
}

NmAnswer NmSession::activate(NMRemoteConnection* stored, NMDevice* device)
{
    NmAnswer answer;
    GAsyncResult* result = call(
        [&](AsyncAnswer& pending) {
            nm_client_activate_connection_async(client_, NM_CONNECTION(stored), device, nullptr,
                                                pending.cancellable(), AsyncAnswer::callback(),
                                                pending.userData());
        },
        answer);
    if (!result)
        return answer;
    GErrorHolder error;
    NMActiveConnection* active =
        nm_client_activate_connection_finish(client_, result, &error.error);
    g_object_unref(result);
    if (!active)
        return NmAnswer::fromError(error.error);
    answer = waitUntilUp(active, device);
    g_object_unref(active);
    return answer;
}

NmAnswer NmSession::waitUntilUp(NMActiveConnection* active, NMDevice* device)
{
    NMDeviceStateReason failedFor = NM_DEVICE_STATE_REASON_NONE;
    const auto settled = [&] {
        if (nm_device_get_state(device) == NM_DEVICE_STATE_FAILED)
            failedFor = nm_device_get_state_reason(device);
        const NMActiveConnectionState state = nm_active_connection_get_state(active);
        return !nm_client_get_nm_running(client_) || state == NM_ACTIVE_CONNECTION_STATE_ACTIVATED
            || state >= NM_ACTIVE_CONNECTION_STATE_DEACTIVATING;
    };
    if (!RunContextUntil(nm_client_get_main_context(client_), settled, kNmActivationBound))
        return NmAnswer::failure(rc::UnknownFailure,
                                 QStringLiteral("the connection did not come up within %1 s")
                                     .arg(kNmActivationBound.count() / 1000));
    if (!nm_client_get_nm_running(client_))
        return NmAnswer::gone();
    if (nm_active_connection_get_state(active) == NM_ACTIVE_CONNECTION_STATE_ACTIVATED)
        return NmAnswer::done();
    if (failedFor == NM_DEVICE_STATE_REASON_NONE)
        failedFor = nm_device_get_state_reason(device);
    return ActivationFailure(failedFor, nm_active_connection_get_state_reason(active));
}

} // namespace quillon
