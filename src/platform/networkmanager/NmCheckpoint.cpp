/*
 * Guards a trial change of one device with a NetworkManager checkpoint, requested over D-Bus in
 * the constructor. Keep() drops the checkpoint and leaves the new settings; RollBack() returns to
 * the old ones and waits until the device is back on the connection it had. Both set decided_;
 * without either, the destructor drops the checkpoint.
 */
#include "platform/networkmanager/NmCheckpoint.h"

#include "platform/PlatformError.h"
#include "platform/networkmanager/GlibWait.h"
#include "platform/networkmanager/NmSession.h"

#include <QElapsedTimer>
#include <QString>

namespace quillon {

namespace {

// A rollback to the connection that is up already may leave that activation as it is; once
// the device has stayed on it this long, it has settled.
constexpr qint64 kUnchangedMs = 2000;
// Part of the settling test depends on time alone, which wakes no main loop; the slices have it
// asked again about every 200 ms.
constexpr std::chrono::milliseconds kSettleSlice{200};

QString InterfaceOf(NMDevice* device)
{
    return QString::fromUtf8(nm_device_get_iface(device));
}

// The string belongs to the object, so whoever keeps it must copy it, as ConnectionUpOn() does.
const char* PathOf(gpointer object)
{
    return nm_object_get_path(NM_OBJECT(object));
}

QByteArray Create(NmSession& session, NMDevice* device, int rollbackSeconds)
{
    const char* const devices[] = {PathOf(device)};
    NmAnswer answer;
    // The flag has a rollback also delete the connections added since the checkpoint, such as one
    // newly stored for a profile.
    GVariant* reply =
        session.callNm(NM_DBUS_PATH, NM_DBUS_INTERFACE, "CheckpointCreate",
                       g_variant_new("(@aouu)", g_variant_new_objv(devices, 1),
                                     static_cast<guint32>(rollbackSeconds),
                                     guint32{NM_CHECKPOINT_CREATE_FLAG_DELETE_NEW_CONNECTIONS}),
                       "(o)", answer);
    if (!reply)
        throw PlatformError(QStringLiteral("NetworkManager keeps no checkpoint of %1: %2")
                                .arg(InterfaceOf(device), answer.message)
                                .toStdString());
    const char* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    // "&o" lends the path from inside reply, so it is copied before reply is released.
    const QByteArray checkpoint(path);
    g_variant_unref(reply);
    return checkpoint;
}

// An empty path means that no connection is up; waitUntilSettled() tells the two cases apart by
// it.
QByteArray ConnectionUpOn(NMDevice* device)
{
    NMActiveConnection* active = nm_device_get_active_connection(device);
    NMRemoteConnection* connection = active ? nm_active_connection_get_connection(active) : nullptr;
    return connection ? QByteArray(PathOf(connection)) : QByteArray();
}

} // namespace

// Create() uses session_, which must therefore be declared before path_. It throws when refused,
// so a finished object has a path.
NmCheckpoint::NmCheckpoint(std::shared_ptr<NmSession> session, NMDevice* device,
                           int rollbackSeconds)
    : session_(std::move(session)),
      path_(Create(*session_, device, rollbackSeconds)),
      device_(NM_DEVICE(g_object_ref(device))),
      connectionBefore_(ConnectionUpOn(device))
{
}

// The answer of destroy() is ignored here, as a destructor must not throw.
NmCheckpoint::~NmCheckpoint()
{
    if (!decided_)
        destroy();
    g_object_unref(device_);
}

void NmCheckpoint::RollBackAfter(int seconds)
{
    NmAnswer answer;
    if (GVariant* reply = session_->callNm(
            NM_DBUS_PATH, NM_DBUS_INTERFACE, "CheckpointAdjustRollbackTimeout",
            g_variant_new("(ou)", path_.constData(), static_cast<guint32>(seconds)), "()", answer))
        g_variant_unref(reply);
}

void NmCheckpoint::Keep()
{
    // Set before the request, so that the destructor does not repeat it when this throws.
    decided_ = true;
    const NmAnswer answer = destroy();
    if (!answer.ok())
        throw PlatformError(QStringLiteral("NetworkManager did not drop the checkpoint of %1 "
                                           "and may roll it back: %2")
                                .arg(InterfaceOf(device_), answer.message)
                                .toStdString());
}

bool NmCheckpoint::RollBack()
{
    decided_ = true;
    // The reference keeps this activation's address from being reused during the rollback;
    // waitUntilSettled() compares pointers to tell a new activation from this one.
    NMActiveConnection* duringTrial = nm_device_get_active_connection(device_);
    if (duringTrial)
        g_object_ref(duringTrial);
    NmAnswer answer;
    g_autoptr(GError) refusal = nullptr;
    GVariant* reply =
        session_->callNm(NM_DBUS_PATH, NM_DBUS_INTERFACE, "CheckpointRollback",
                         g_variant_new("(o)", path_.constData()), "(a{su})", answer, &refusal);
    bool rolledBack = false;
    // Starts as a failure; the lookup overwrites it only when the reply names this device.
    guint32 outcome = NM_ROLLBACK_RESULT_ERR_FAILED;
    if (reply) {
        // The reply maps device paths to results, so success needs both an entry for this device
        // and the OK result in it.
        GVariant* devices = g_variant_get_child_value(reply, 0);
        if (!g_variant_lookup(devices, PathOf(device_), "u", &outcome))
            NmAnswer::failure(rc::UnknownFailure,
                              QStringLiteral("the rollback left %1 out").arg(InterfaceOf(device_)));
        else if (outcome != NM_ROLLBACK_RESULT_OK)
            NmAnswer::failure(rc::UnknownFailure,
                              QStringLiteral("the rollback of %1 failed (%2)")
                                  .arg(InterfaceOf(device_))
                                  .arg(outcome));
        else
            rolledBack = true;
        g_variant_unref(devices);
        g_variant_unref(reply);
    } else if (refusal && !exists()) {
        // Gone: NetworkManager's own time came first and it has rolled back already.
        rolledBack = true;
    } else if (refusal) {
        // Called for the message it logs; rolledBack stays false.
        NmAnswer::fromError(refusal);
    }
    // A rollback that failed is not waited for.
    const bool settled = rolledBack && waitUntilSettled(duringTrial);
    if (duringTrial)
        g_object_unref(duringTrial);
    return settled;
}

NmAnswer NmCheckpoint::destroy()
{
    NmAnswer answer;
    GVariant* reply = session_->callNm(NM_DBUS_PATH, NM_DBUS_INTERFACE, "CheckpointDestroy",
                                       g_variant_new("(o)", path_.constData()), "()", answer);
    if (!reply)
        return answer;
    g_variant_unref(reply);
    return NmAnswer::done();
}

bool NmCheckpoint::exists() const
{
    const GPtrArray* checkpoints = nm_client_get_checkpoints(session_->client());
    // The list may be null, which counts as no checkpoint. The paths are compared as text.
    for (guint i = 0; checkpoints && i < checkpoints->len; ++i)
        if (path_ == PathOf(checkpoints->pdata[i]))
            return true;
    return false;
}

// True once the device is back as it was at the checkpoint, false when it fails or the time runs
// out.
bool NmCheckpoint::waitUntilSettled(NMActiveConnection* duringTrial)
{
    QElapsedTimer waited;
    waited.start();
    const auto settled = [&] {
        // A failed device ends the wait at once; the test after the loop turns it into false.
        if (nm_device_get_state(device_) == NM_DEVICE_STATE_FAILED)
            return true;
        NMActiveConnection* active = nm_device_get_active_connection(device_);
        // With no connection before, the device must have none again and be in a state no higher
        // than disconnected.
        if (connectionBefore_.isEmpty())
            return !active && nm_device_get_state(device_) <= NM_DEVICE_STATE_DISCONNECTED;
        // A new activation counts as soon as it is activated. The one from the trial counts only
        // after 2000 ms: at 1900 ms the wait goes on, at 2100 ms it ends.
        return active && ConnectionUpOn(device_) == connectionBefore_
            && nm_active_connection_get_state(active) == NM_ACTIVE_CONNECTION_STATE_ACTIVATED
            && (active != duringTrial || waited.elapsed() > kUnchangedMs);
    };
    GMainContext* context = nm_client_get_main_context(session_->client());
    // The slices add up to at most about 60 s, the bound for bringing a connection up.
    while (!settled() && waited.elapsed() < kNmActivationBound.count())
        RunContextUntil(context, settled, kSettleSlice);
    if (!settled() || nm_device_get_state(device_) == NM_DEVICE_STATE_FAILED) {
        NmAnswer::failure(rc::UnknownFailure,
                          QStringLiteral("%1 did not come back on its connection within %2 s")
                              .arg(InterfaceOf(device_))
                              .arg(kNmActivationBound.count() / 1000));
        return false;
    }
    return true;
}

} // namespace quillon
