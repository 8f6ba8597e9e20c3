/*
 * Each question is a fresh round trip to the X server: property() fetches raw bytes, cardinals()
 * cuts them into 32-bit values, and the public methods compare those. Nothing is cached, so a test
 * can poll until a state arrives. A missing property gives an empty result, which reads as "no" or
 * as window 0.
 */
#pragma once
// A small X11 client for tests that watch a real program's windows under a window
// manager: its top-level windows, their state, the active window, and the request a
// taskbar sends to minimise a window.
#include <QByteArray>
#include <QVector>
#include <xcb/xcb.h>

class X11Session
{
public:
    // xcb_connect returns an object even on failure, so the error flag is what counts. m_root then
    // stays 0, which isOpen() reports, and the destructor still has to disconnect.
    X11Session() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection) == 0)
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~X11Session() { xcb_disconnect(m_connection); }
    // A copy would disconnect the same connection twice.
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    bool isOpen() const { return m_root != 0; }
    bool hasWindowManager() { return !cardinals(m_root, "_NET_SUPPORTING_WM_CHECK").isEmpty(); }

    // The managed top-level windows of one process.
    QVector<xcb_window_t> windowsOf(qint64 pid)
    {
        QVector<xcb_window_t> found;
        for (quint32 window : cardinals(m_root, "_NET_CLIENT_LIST")) {
            const QVector<quint32> owner = cardinals(window, "_NET_WM_PID");
            // Clients set this property themselves, so a window may lack it and is then passed
            // over.
            if (!owner.isEmpty() && owner.first() == quint32(pid))
                found.append(window);
        }
        return found;
    }
    bool hasState(xcb_window_t window, const char *state)
    {
        return cardinals(window, "_NET_WM_STATE").contains(atom(state));
    }
    bool isMinimised(xcb_window_t window)
    {
        const QVector<quint32> wmState = cardinals(window, "WM_STATE");
        // WM_STATE holds the state first, then an icon window.
        return !wmState.isEmpty() && wmState.first() == 3; // IconicState
    }
    xcb_window_t activeWindow()
    {
        const QVector<quint32> active = cardinals(m_root, "_NET_ACTIVE_WINDOW");
        return active.isEmpty() ? 0 : active.first();
    }
    QByteArray title(xcb_window_t window) { return property(window, "_NET_WM_NAME"); }

    // What a taskbar does (ICCCM 4.1.4): ask the window manager to iconify.
    void minimise(xcb_window_t window)
    {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_CHANGE_STATE");
        event.data.data32[0] = 3; // IconicState
        // The event goes to the root window, where the window manager listens with these masks;
        // event.window says which window is meant.
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        // No reply is awaited here, so without a flush the request could stay in xcb's buffer.
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
        free(reply);
        return result;
    }
    QByteArray property(xcb_window_t window, const char *name)
    {
        // The length 4096 counts 32-bit units, so at most 16384 bytes are read.
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply)); // in bytes
        // The QByteArray has its own copy of the bytes by now.
        free(reply);
        return value;
    }
    QVector<quint32> cardinals(xcb_window_t window, const char *name)
    {
        const QByteArray raw = property(window, name);
        // Fits only properties of format 32; bytes beyond the last full four are dropped.
        QVector<quint32> values(raw.size() / 4);
        memcpy(values.data(), raw.constData(), size_t(values.size()) * 4);
        return values;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
};
