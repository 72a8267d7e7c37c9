/*
 * Registers for three kinds of IPv4 change and turns each notification into a queued call of one
 * handler. The system's callbacks receive the watch as their context pointer and only call Post,
 * so the handler itself runs in the event loop of the receiver's thread.
 */
#include "platform/windows/IpHelperLinkWatch.h"

#include "platform/PlatformError.h"
#include "platform/windows/WindowsErrorText.h"

#include <QMetaObject>
#include <QString>

// In this order: the notification functions are declared only after ws2ipdef.h.
#include <winsock2.h>
#include <ws2ipdef.h>

#include <iphlpapi.h>

namespace quillon {

namespace {

void CALLBACK InterfaceChanged(PVOID watch, PMIB_IPINTERFACE_ROW, MIB_NOTIFICATION_TYPE)
{
    static_cast<IpHelperLinkWatch*>(watch)->Post();
}

void CALLBACK AddressChanged(PVOID watch, PMIB_UNICASTIPADDRESS_ROW, MIB_NOTIFICATION_TYPE)
{
    static_cast<IpHelperLinkWatch*>(watch)->Post();
}

void CALLBACK RouteChanged(PVOID watch, PMIB_IPFORWARD_ROW2, MIB_NOTIFICATION_TYPE)
{
    static_cast<IpHelperLinkWatch*>(watch)->Post();
}

void Check(DWORD result, const char* what)
{
    if (result != NO_ERROR)
        throw PlatformError(QStringLiteral("Cannot watch the network links (%1: %2)")
                                .arg(QLatin1String(what), SystemMessage(result))
                                .toStdString());
}

} // namespace

// A callback may arrive as soon as the first registration succeeds, so changed_ and receiver_ have
// to be initialized before this body. FALSE asks for no initial notification.
IpHelperLinkWatch::IpHelperLinkWatch(LinksChanged changed) : changed_(std::move(changed))
{
    try {
        HANDLE handle = nullptr;
        Check(NotifyIpInterfaceChange(AF_INET, &InterfaceChanged, this, FALSE, &handle),
              "NotifyIpInterfaceChange");
        // Stored only after Check, so the list holds registered handles alone, and before the
        // variable is reused.
        registrations_.push_back(handle);
        Check(NotifyUnicastIpAddressChange(AF_INET, &AddressChanged, this, FALSE, &handle),
              "NotifyUnicastIpAddressChange");
        registrations_.push_back(handle);
        Check(NotifyRouteChange2(AF_INET, &RouteChanged, this, FALSE, &handle),
              "NotifyRouteChange2");
        registrations_.push_back(handle);
    } catch (...) {
        // The destructor does not run when a constructor throws, so earlier registrations, which
        // point to this object, are cancelled here.
        for (void* registration : registrations_)
            CancelMibChangeNotify2(registration);
        throw;
    }
}

IpHelperLinkWatch::~IpHelperLinkWatch()
{
    // Returns once no callback runs any more; calls already queued die with the receiver.
    for (void* registration : registrations_)
        CancelMibChangeNotify2(registration);
}

// Notifications are not merged: each one queues its own call, so a burst of changes runs the
// handler repeatedly.
void IpHelperLinkWatch::Post()
{
    QMetaObject::invokeMethod(
        &receiver_, [this] { changed_(); }, Qt::QueuedConnection);
}

} // namespace quillon
