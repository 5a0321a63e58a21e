/*
 * Answers whether a top-level window with a given title exists. While a TWindowFinderStub is
 * alive, it takes over every query and answers from its Titles. Otherwise, in builds with XCB,
 * each root screen's _NET_CLIENT_LIST is read and every listed window's title is fetched and
 * compared exactly. Without XCB, or without an X11 connection, the answer is false.
 */
#include "WindowFinder.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstring>
#include <memory>

#if defined(KVA_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

// Holds the one live stub. A second stub replaces the first, and destroying either one clears it.
static TWindowFinderStub*& ActiveStub()
{
    static TWindowFinderStub* stub = nullptr;
    return stub;
}

TWindowFinderStub::TWindowFinderStub() { ActiveStub() = this; }
TWindowFinderStub::~TWindowFinderStub() { ActiveStub() = nullptr; }

#if defined(KVA_HAVE_XCB)
namespace {
struct FreeDeleter {
    void operator()(void* p) const { free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// only_if_exists is 1, so a name the server has never interned gives XCB_ATOM_NONE instead of
// creating the atom.
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Prefers _NET_WM_NAME typed UTF8_STRING and falls back to WM_NAME read as Latin-1. The length
// 1024 counts 32-bit units, so at most 4096 bytes are read. An empty QString means the window has
// no title.
QString WindowTitle(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmName, xcb_atom_t utf8)
{
    if (netWmName != XCB_ATOM_NONE) {
        XcbReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, netWmName, utf8, 0, 1024), nullptr));
        if (reply && reply->type == utf8 && xcb_get_property_value_length(reply.get()) > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
    }
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 1024), nullptr));
    if (reply && xcb_get_property_value_length(reply.get()) > 0)
        return QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   xcb_get_property_value_length(reply.get()));
    return QString();
}

bool X11WindowExists(const QString& title)
{
    // Null on a platform that is not X11, and no window list is then read.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_atom_t clientList = Atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    if (clientList == XCB_ATOM_NONE)
        return false;
    for (auto it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it)) {
        XcbReply<xcb_get_property_reply_t> list(xcb_get_property_reply(
            c, xcb_get_property(c, 0, it.data->root, clientList, XCB_ATOM_WINDOW, 0, 16384), nullptr));
        if (!list || list->format != 32)
            continue;
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        // The value length is in bytes and each window id takes 4 bytes, so 40 bytes give 10
        // windows.
        const int count = xcb_get_property_value_length(list.get()) / 4;
        for (int i = 0; i < count; ++i)
            if (WindowTitle(c, windows[i], netWmName, utf8) == title)
                return true;
    }
    return false;
}
}
#endif

bool TopLevelWindowExists(const QString& title)
{
    if (TWindowFinderStub* stub = ActiveStub()) {
        ++stub->Queries;
        return stub->Titles.contains(title);
    }
    // Untitled windows yield an empty title from WindowTitle, so an empty title would match any of
    // them.
    if (title.isEmpty())
        return false;
#if defined(KVA_HAVE_XCB)
    return X11WindowExists(title);
#else
    return false;
#endif
}
