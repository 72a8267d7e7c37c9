#include "ui/widgets/WindowHostName.h"

#include "platform/MachineIdentity.h"

#include <QGuiApplication>
#include <QList>
#include <QSysInfo>
#include <QTimer>
#include <QWindow>

#if !defined(_WIN32)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace quillon {

namespace {

#if !defined(_WIN32)

// Windows the manager decorates and titles: not menus, tool tips or the tray icon.
bool ManagedAndShown(const QWindow& window)
{
    const Qt::WindowType type = window.type();
    return window.isVisible() && window.visibility() != QWindow::Minimized
        && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)
        && !(window.flags() & (Qt::BypassWindowManagerHint | Qt::X11BypassWindowManagerHint));
}

// Withdraws the window (an unmap and the synthetic UnmapNotify to the root that ICCCM asks
// for) and maps it again: the manager takes it over afresh and reads WM_CLIENT_MACHINE anew.
// Openbox, for one, reads it only then, neither on its PropertyNotify nor with a new title.
void Remanage(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    xcb_unmap_window(connection, window);
    xcb_unmap_notify_event_t unmap{};
    unmap.response_type = XCB_UNMAP_NOTIFY;
    unmap.event = root;
    unmap.window = window;
    // The server takes every event as 32 bytes.
    char event[32] = {};
    std::memcpy(event, &unmap, sizeof unmap);
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   event);
    xcb_map_window(connection, window);
}

#endif

// Windows shows no host name in its titles.
void WriteClientMachine([[maybe_unused]] const QString& hostName)
{
#if !defined(_WIN32)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    // As the toolkit writes it when it makes a window.
    const QByteArray name = hostName.toLocal8Bit();
    QList<xcb_window_t> shown;
    QWindow* active = QGuiApplication::focusWindow();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->handle())
            continue;
        const auto id = static_cast<xcb_window_t>(window->winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLIENT_MACHINE,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(name.size()),
                            name.constData());
        // The active window mapped last, so that it stays on top.
        if (ManagedAndShown(*window))
            window == active ? shown.append(id) : shown.prepend(id);
    }
    for (const xcb_window_t id : shown)
        Remanage(connection, id);
    // Taken over afresh, a window is not given the focus again by every manager.
    if (active && ManagedAndShown(*active))
        active->requestActivate();
    xcb_flush(connection);
#endif
}

} // namespace

WindowHostName::WindowHostName(MachineIdentity& identity, QObject* parent)
    : QObject(parent), identity_(identity), written_(QSysInfo::machineHostName())
{
}

void WindowHostName::CheckSoon()
{
    QTimer::singleShot(0, this, &WindowHostName::Check);
}

void WindowHostName::Check()
{
    const QString hostName = identity_.HostName();
    if (hostName.isEmpty() || hostName == written_)
        return;
    written_ = hostName;
    WriteClientMachine(hostName);
}

} // namespace quillon
