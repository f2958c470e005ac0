// SPDX-License-Identifier: GPL-3.0-or-later
// The X display's free area and dpi, read where Qt's X11 platform reads them: the root
// window's _NET_WORKAREA (set by the desktop's panels) and the Xft.dpi resource.
#include "platform/Screen.h"

#include <QByteArrayList>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace {
using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

PropertyReply Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                       xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE)
        return PropertyReply(nullptr, &std::free);
    const auto cookie = xcb_get_property(connection, 0, window, name, type, 0, 1 << 16);
    return PropertyReply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
}

// 32-bit values of a property of the given type; empty where it is missing.
std::vector<uint32_t> Cardinals(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    return {values, values + xcb_get_property_value_length(reply) / 4};
}

// Xft.dpi from the resource database, as Qt takes it; 96 without one.
int XftDpi(const xcb_get_property_reply_t* resources)
{
    if (!resources || resources->type != XCB_ATOM_STRING || resources->format != 8)
        return 96;
    const QByteArray text(static_cast<const char*>(xcb_get_property_value(resources)),
                          xcb_get_property_value_length(resources));
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith("Xft.dpi:"))
            continue;
        bool ok = false;
        const double dpi = line.mid(8).trimmed().toDouble(&ok);
        if (ok && dpi > 0)
            return static_cast<int>(std::lround(dpi));
    }
    return 96;
}
} // namespace

std::optional<ScreenFacts> PrimaryScreenFacts(const QByteArray& platform, const QByteArray& display)
{
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return std::nullopt;
    int screenNumber = 0;
    Connection connection(
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber),
        &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    if (it.rem == 0)
        return std::nullopt;
    const xcb_screen_t* screen = it.data;
    xcb_connection_t* c = connection.get();

    ScreenFacts facts;
    const QRect whole(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    facts.workArea = whole;
    // One rectangle per virtual desktop: the current desktop's.
    const std::vector<uint32_t> area =
        Cardinals(Property(c, screen->root, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL).get(),
                  XCB_ATOM_CARDINAL);
    const std::vector<uint32_t> current = Cardinals(
        Property(c, screen->root, Atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL).get(),
        XCB_ATOM_CARDINAL);
    std::size_t desktop = current.empty() ? 0 : current.front();
    if ((desktop + 1) * 4 > area.size())
        desktop = 0;
    if (area.size() >= 4) {
        const QRect work(
            static_cast<int>(area[desktop * 4]), static_cast<int>(area[desktop * 4 + 1]),
            static_cast<int>(area[desktop * 4 + 2]), static_cast<int>(area[desktop * 4 + 3]));
        facts.workArea = whole & work;
    }
    facts.dpi = XftDpi(Property(c, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING).get());
    // A window manager draws a frame whose size it tells only once the window exists: a
    // usual one is taken (a title bar of 32 pixels, borders of 4, at the desktop's scale).
    // Without a window manager there is none.
    const bool managed =
        !Cardinals(
             Property(c, screen->root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).get(),
             XCB_ATOM_WINDOW)
             .empty();
    if (managed)
        facts.frame = QSize(8 * facts.dpi / 96, 40 * facts.dpi / 96);
    return facts;
}
