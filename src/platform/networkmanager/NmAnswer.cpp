/*
 * Turns the error of a request to NetworkManager into a result code and a message. fromError()
 * first picks out the errors that mean the service is gone, then extracts the text and has
 * CodeOf() choose the code. Each failure made here goes through failure(), which also logs it, so
 * making one is already reporting it.
 */
#include "platform/networkmanager/NmAnswer.h"

#include "platform/networkmanager/LibNm.h"
#include <QtGlobal>

namespace quillon {

namespace {

// Domain and code are compared together, as the same number means something else in another
// domain. An error that matches nothing becomes UnknownFailure.
ResultCode CodeOf(const GError* error)
{
    if (g_error_matches(error, NM_MANAGER_ERROR, NM_MANAGER_ERROR_PERMISSION_DENIED)
        || g_error_matches(error, NM_SETTINGS_ERROR, NM_SETTINGS_ERROR_PERMISSION_DENIED)
        || g_error_matches(error, NM_DEVICE_ERROR, NM_DEVICE_ERROR_NOT_ALLOWED)
        || g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED)
        || g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_AUTH_FAILED))
        return rc::AccessDenied;
    // The whole connection domain counts here, whatever the code.
    if (error->domain == NM_CONNECTION_ERROR
        || g_error_matches(error, NM_SETTINGS_ERROR, NM_SETTINGS_ERROR_INVALID_CONNECTION)
        || g_error_matches(error, NM_DEVICE_ERROR, NM_DEVICE_ERROR_INVALID_CONNECTION))
        return rc::InvalidParameter;
    if (g_error_matches(error, NM_MANAGER_ERROR, NM_MANAGER_ERROR_CONNECTION_NOT_AVAILABLE)
        || g_error_matches(error, NM_MANAGER_ERROR, NM_MANAGER_ERROR_UNKNOWN_DEVICE))
        return rc::NotFound;
    if (g_error_matches(error, NM_SETTINGS_ERROR, NM_SETTINGS_ERROR_FAILED))
        return rc::ConfigStoreError;
    return rc::UnknownFailure;
}

} // namespace

NmAnswer NmAnswer::failure(ResultCode code, const QString& message)
{
    // The result line has room for a word only; the whole answer goes to the error output.
    qWarning("NetworkManager: %s", qUtf8Printable(message));
    return {code, message};
}

NmAnswer NmAnswer::fromError(const GError* error)
{
    if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN)
        || g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)
        || g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY)
        || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED))
        return gone();
    // Only an error that came over D-Bus has a remote name; a local one keeps its text as it is.
    gchar* remote = g_dbus_error_get_remote_error(error);
    const bool fromPeer = remote != nullptr;
    g_free(remote);
    QString text = QString::fromUtf8(error->message);
    // "GDBus.Error:org.freedesktop.NetworkManager.Foo: text": the text is what it said.
    if (fromPeer) {
        // Stripping changes the message in place, and the caller's error is const.
        GError* copy = g_error_copy(error);
        g_dbus_error_strip_remote_error(copy);
        text = QString::fromUtf8(copy->message);
        g_error_free(copy);
    }
    return failure(CodeOf(error), text);
}

NmAnswer NmAnswer::notAnswering()
{
    // The bound of 10000 ms is written as 10 s.
    return failure(rc::UnknownFailure,
                   QStringLiteral("no answer within %1 s").arg(kNmAnswerBound.count() / 1000));
}

NmAnswer NmAnswer::gone()
{
    return failure(rc::UnknownFailure, QStringLiteral("it stopped running"));
}

} // namespace quillon
