#include "platform/testing/XClient.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace varnel::testing {

bool PollUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(20);
    }
    return true;
}

TXClient::TXClient(const QString& display)
    : connection_(xcb_connect(display.toLatin1().constData(), nullptr)) {
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Answers to pings come to the root window.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

TXClient::~TXClient() {
    xcb_disconnect(connection_);
}

std::optional<TXClient::TWindow> TXClient::Titled(const QByteArray& title) {
    for (const uint32_t window : Property(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
        if (Raw(window, "_NET_WM_NAME", Atom("UTF8_STRING")).startsWith(title)) return window;
    return std::nullopt;
}

std::optional<QRect> TXClient::Frame(TWindow window) {
    const std::vector<uint32_t> extents = Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (extents.size() != 4) return std::nullopt; // left, right, top, bottom
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    std::optional<QRect> frame;
    if (at && size)
        frame = QRect(at->dst_x, at->dst_y, size->width, size->height)
                    .adjusted(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]),
                              static_cast<int>(extents[1]), static_cast<int>(extents[3]));
    free(at);
    free(size);
    return frame;
}

std::optional<QPoint> TXClient::FrameOf(TWindow window) {
    const std::optional<QRect> frame = Frame(window);
    return frame ? std::optional<QPoint>(frame->topLeft()) : std::nullopt;
}

void TXClient::MoveFrame(TWindow window, const QPoint& at) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("_NET_MOVERESIZE_WINDOW");
    // North-west gravity (the frame's corner), x and y given, from a pager.
    event.data.data32[0] = 1u | (1u << 8) | (1u << 9) | (2u << 12);
    event.data.data32[1] = static_cast<uint32_t>(at.x());
    event.data.data32[2] = static_cast<uint32_t>(at.y());
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

std::optional<TXClient::TWindow> TXClient::Active() {
    const std::vector<uint32_t> active = Property(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (active.empty() || active[0] == XCB_WINDOW_NONE) return std::nullopt;
    return active[0];
}

void TXClient::FakeInput(uint8_t type, uint8_t detail, const QPoint& at) {
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, static_cast<int16_t>(at.x()),
                        static_cast<int16_t>(at.y()), XCB_NONE);
    // Round trip: the server has taken the input before the next step.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

bool TXClient::DragTitleBar(TWindow window, const QPoint& to, const std::function<void()>& meanwhile) {
    const std::vector<uint32_t> extents = Property(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    const std::optional<QRect> frame = Frame(window);
    if (extents.size() != 4 || !frame || extents[2] == 0) return false;
    // The title bar's middle height, two title heights in from its left end (past the icon).
    const int title = static_cast<int>(extents[2]);
    const QPoint press = frame->topLeft() + QPoint(static_cast<int>(extents[0]) + 2 * title, title / 2);
    const QPoint shift = to - frame->topLeft();
    constexpr int kSteps = 24;
    // Each step once the window manager has handled the last, as a hand is slower than it: a window
    // manager that takes the motions queued behind one as that one's (openbox does) would otherwise
    // see the pointer reach the end before the button went down, a click instead of a drag.
    const auto step = [&](uint8_t type, uint8_t detail, const QPoint& at) {
        FakeInput(type, detail, at);
        const bool synced = SyncWithWindowManager();
        if (meanwhile) meanwhile();
        return synced;
    };
    bool ok = step(XCB_MOTION_NOTIFY, 0, press) && step(XCB_BUTTON_PRESS, 1, {});
    for (int i = 1; i <= kSteps && ok; ++i)
        ok = step(XCB_MOTION_NOTIFY, 0, press + shift * i / kSteps);
    return step(XCB_BUTTON_RELEASE, 1, {}) && ok;
}

bool TXClient::Click(TWindow window, const QPoint& at) {
    xcb_translate_coordinates_reply_t* inside = xcb_translate_coordinates_reply(
        connection_,
        xcb_translate_coordinates(connection_, window, root_, static_cast<int16_t>(at.x()),
                                  static_cast<int16_t>(at.y())),
        nullptr);
    if (!inside) return false;
    const QPoint point(inside->dst_x, inside->dst_y);
    free(inside);
    FakeInput(XCB_MOTION_NOTIFY, 0, point);
    const bool synced = SyncWithWindowManager(); // the pointer is there before the button goes down
    FakeInput(XCB_BUTTON_PRESS, 1);
    FakeInput(XCB_BUTTON_RELEASE, 1);
    return synced && !xcb_connection_has_error(connection_);
}

bool TXClient::TypeKey(uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr);
    if (!mapping) return false;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKey = mapping->keysyms_per_keycode;
    std::optional<uint8_t> key;
    for (int i = 0; i < count * perKey && !key; ++i)
        if (keysyms[i] == keysym) key = static_cast<uint8_t>(setup->min_keycode + i / perKey);
    free(mapping);
    if (!key) return false;
    FakeInput(XCB_KEY_PRESS, *key);
    FakeInput(XCB_KEY_RELEASE, *key);
    return !xcb_connection_has_error(connection_);
}

bool TXClient::SyncWithWindowManager() {
    // A window of its own each time, never mapped, so that no answer to an earlier request counts.
    const xcb_window_t probe = xcb_generate_id(connection_);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, probe, root_, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const uint32_t extents = Atom("_NET_FRAME_EXTENTS");
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = probe;
    event.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
    const bool answered = PollUntil([&] {
        bool set = false;
        while (xcb_generic_event_t* next = xcb_poll_for_event(connection_)) {
            if ((next->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(next);
                set = set || (change->window == probe && change->atom == extents &&
                              change->state == XCB_PROPERTY_NEW_VALUE);
            }
            free(next);
        }
        return set || xcb_connection_has_error(connection_);
    });
    xcb_destroy_window(connection_, probe);
    xcb_flush(connection_);
    return answered && !xcb_connection_has_error(connection_);
}

bool TXClient::Ping(TWindow window, const std::function<void()>& meanwhile) {
    const uint32_t token = ++pings_;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("_NET_WM_PING");
    event.data.data32[1] = token;
    event.data.data32[2] = window;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
    return PollUntil([&] {
               if (meanwhile) meanwhile();
               bool answered = false;
               while (xcb_generic_event_t* next = xcb_poll_for_event(connection_)) {
                   if ((next->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                       const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(next);
                       answered = answered || (answer->data.data32[0] == event.data.data32[0] &&
                                               answer->data.data32[1] == token);
                   }
                   free(next);
               }
               return answered || xcb_connection_has_error(connection_);
           }) &&
           !xcb_connection_has_error(connection_);
}

uint32_t TXClient::Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

QByteArray TXClient::Raw(TWindow window, const char* name, uint32_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom(name), type, 0, 4096), nullptr);
    QByteArray value;
    if (reply)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply)); // in bytes
    free(reply);
    return value;
}

std::vector<uint32_t> TXClient::Property(TWindow window, const char* name, uint32_t type) {
    const QByteArray raw = Raw(window, name, type);
    std::vector<uint32_t> values(static_cast<size_t>(raw.size()) / sizeof(uint32_t));
    if (!values.empty()) memcpy(values.data(), raw.constData(), values.size() * sizeof(uint32_t));
    return values;
}

} // namespace varnel::testing
