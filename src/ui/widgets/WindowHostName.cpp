#include "ui/widgets/WindowHostName.h"

#include "platform/MachineIdentity.h"

#include <QGuiApplication>
#include <QList>
#include <QSysInfo>
#include <QTimer>
#include <QWindow>

#if !defined(_WIN32)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace quillon {

namespace {

#if !defined(_WIN32)

// Windows the manager decorates and titles, minimised ones too: not hidden ones, menus, tool
// tips or the tray icon.
bool ManagedByTheWindowManager(const QWindow& window)
{
    const Qt::WindowType type = window.type();
    return window.isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)
        && !(window.flags() & (Qt::BypassWindowManagerHint | Qt::X11BypassWindowManagerHint));
}

// Asks that the next map show the window minimised (ICCCM's WM_HINTS initial_state).
void MapMinimised(xcb_connection_t* connection, xcb_window_t window)
{
    constexpr std::uint32_t kStateHint = 1u << 1;
    constexpr std::uint32_t kIconicState = 3;
    // flags, input, initial_state, icon pixmap, icon window, icon x and y, icon mask, group
    std::uint32_t hints[9] = {};
    xcb_get_property_reply_t* stored = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, false, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9),
        nullptr);
    if (stored) {
        const int length = xcb_get_property_value_length(stored);
        std::memcpy(hints, xcb_get_property_value(stored),
                    std::min<std::size_t>(length > 0 ? length : 0, sizeof hints));
        std::free(stored);
    }
    hints[0] |= kStateHint;
    hints[2] = kIconicState;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, 9, hints);
}

// Withdraws the window (an unmap and the synthetic UnmapNotify to the root that ICCCM asks
// for) and maps it again: the manager takes it over afresh and reads WM_CLIENT_MACHINE anew.
// Openbox, for one, reads it only then, neither on its PropertyNotify nor with a new title.
void Remanage(xcb_connection_t* connection, const QWindow& window)
{
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (!geometry)
        return;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    xcb_unmap_window(connection, id);
    xcb_unmap_notify_event_t unmap{};
    unmap.response_type = XCB_UNMAP_NOTIFY;
    unmap.event = root;
    unmap.window = id;
    // The server takes every event as 32 bytes.
    char event[32] = {};
    std::memcpy(event, &unmap, sizeof unmap);
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   event);
    if (window.visibility() == QWindow::Minimized)
        MapMinimised(connection, id);
    xcb_map_window(connection, id);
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
    QList<const QWindow*> managed;
    QWindow* active = QGuiApplication::focusWindow();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->handle())
            continue;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_CLIENT_MACHINE,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(name.size()),
                            name.constData());
        // The active window mapped last, so that it stays on top.
        if (ManagedByTheWindowManager(*window))
            window == active ? managed.append(window) : managed.prepend(window);
    }
    for (const QWindow* window : managed)
        Remanage(connection, *window);
    // Taken over afresh, a window is not given the focus again by every manager.
    if (active && ManagedByTheWindowManager(*active))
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
