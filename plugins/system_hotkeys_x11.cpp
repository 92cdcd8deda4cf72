// The X11 layer of the system-wide hotkeys: a passive key grab on the display's root window
// through Qt's own xcb connection, whatever the state of Caps Lock and Num Lock.

#include "plugins/hotkeys_plugin.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>

namespace vesk::plugins {

namespace {

// The lock modifiers a grab ignores: Caps Lock and (on every common layout) Num Lock.
constexpr uint16_t kLocks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                               XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The modifiers that tell hotkeys apart. Masking a press with them drops the lock keys and the
// mouse button bits, which X11 reports in the same state field.
constexpr uint16_t kRelevant =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// Letters map to their lowercase symbols because keycodesOf compares the unshifted symbol of each
// key: Key_C gives 0x61 + 2 = 0x63. F5 gives 0xffbe + 4 = 0xffc2. Zero means unsupported and leads
// to an empty list of key codes.
uint32_t keysymOf(Qt::Key key)
{
    if (key == Qt::Key_Space)
        return 0x20;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 0x61 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x30 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 0xffbe + (key - Qt::Key_F1);
    return 0;
}

// Alt is taken as Mod1 and Meta as Mod4. Ctrl+Shift gives 4 | 1 = 5, the value that
// nativeEventFilter later compares with the masked state.
uint16_t modifiersOf(Qt::KeyboardModifiers modifiers)
{
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Holds each hotkey as a set of passive grabs and matches key presses against them. The connection
// belongs to Qt and is only borrowed, so it is never closed here.
class X11Hotkeys : public SystemHotkeys, public QAbstractNativeEventFilter
{
public:
    X11Hotkeys(xcb_connection_t *connection, xcb_window_t root)
        : connection_(connection), root_(root)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11Hotkeys() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        // keys() is a copy, since release erases from grabs_.
        for (const int id : grabs_.keys())
            release(id);
    }

    bool grab(int id, QKeyCombination combination) override
    {
        const uint32_t keysym = keysymOf(combination.key());
        const QList<xcb_keycode_t> codes = keycodesOf(keysym);
        if (codes.isEmpty())
            return false;
        Grab grab{codes, modifiersOf(combination.keyboardModifiers())};
        bool refused = false;
        // X11 matches modifiers exactly, so each key code is grabbed once per lock state.
        // Ctrl+Shift (5) is grabbed as 5, 7 with Caps Lock, 21 with Num Lock and 23 with both.
        for (const xcb_keycode_t code : codes) {
            for (const uint16_t lock : kLocks) {
                const xcb_void_cookie_t cookie =
                    xcb_grab_key_checked(connection_, 1, root_, grab.modifiers | lock, code,
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
                // Waits for the server's answer to this request, so a refusal is known before grab
                // returns. The error is allocated by xcb and has to be freed here.
                if (xcb_generic_error_t *error = xcb_request_check(connection_, cookie)) {
                    // Another client holds the combination.
                    refused = true;
                    std::free(error);
                }
            }
        }
        // Stored even after a refusal, because release looks the grab up here to undo the variants
        // that did succeed. Ungrabbing does not touch combinations held by another client.
        grabs_.insert(id, grab);
        if (refused) {
            release(id);
            return false;
        }
        xcb_flush(connection_);
        return true;
    }

    void release(int id) override
    {
        const auto found = grabs_.constFind(id);
        if (found == grabs_.constEnd())
            return;
        for (const xcb_keycode_t code : found->codes)
            for (const uint16_t lock : kLocks)
                xcb_ungrab_key(connection_, code, root_, found->modifiers | lock);
        // Ungrab requests are only buffered by xcb until flushed.
        xcb_flush(connection_);
        grabs_.erase(found);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks events sent by another client through SendEvent; masking it off leaves
        // the plain event type.
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto *press = static_cast<const xcb_key_press_event_t *>(message);
        if (press->event != root_)
            return false;
        // Ctrl+Shift+Space with Num Lock on arrives with state 21, which masks down to 5 and
        // matches the stored modifiers.
        const uint16_t held = press->state & kRelevant;
        for (auto it = grabs_.constBegin(); it != grabs_.constEnd(); ++it) {
            if (it->modifiers == held && it->codes.contains(press->detail)) {
                // The handler may register or release hotkeys and so change grabs_, which is why
                // the loop returns right after the call without touching the iterator again.
                if (onPressed)
                    onPressed(it.key());
                return true;
            }
        }
        return false;
    }

private:
    struct Grab
    {
        // Kept from the time of the grab, so release ungrabs the same keys even if the layout has
        // changed since.
        QList<xcb_keycode_t> codes;
        uint16_t modifiers = 0;
    };

    // Every key of the current layout that types the symbol without a shift level.
    QList<xcb_keycode_t> keycodesOf(uint32_t keysym)
    {
        QList<xcb_keycode_t> codes;
        if (!keysym)
            return codes;
        const xcb_setup_t *setup = xcb_get_setup(connection_);
        // Both ends count: key codes 8 to 255 make 248.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        if (!mapping)
            return codes;
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perCode = mapping->keysyms_per_keycode;
        // The reply is a flat table with perCode symbols for each key, the unshifted one first.
        // With 7 per key, i = 2 reads symbols[14] and stands for min_keycode + 2. Several keys may
        // type the same symbol, so the search does not stop at the first.
        for (int i = 0; i < count; ++i)
            if (perCode > 0 && symbols[i * perCode] == keysym)
                codes.append(xcb_keycode_t(setup->min_keycode + i));
        // symbols points into the reply, so it is freed only after the loop.
        std::free(mapping);
        return codes;
    }

    xcb_connection_t *connection_;
    xcb_window_t root_;
    QHash<int, Grab> grabs_;
};

} // namespace

std::unique_ptr<SystemHotkeys> SystemHotkeys::create()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Null when Qt runs on another platform such as Wayland; the plug-in then reports hotkeys as
    // unavailable.
    auto *x11 =
        application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    // Takes the first screen of the display; its data belongs to the connection and is not freed.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return nullptr;
    return std::make_unique<X11Hotkeys>(connection, screen->root);
}

} // namespace vesk::plugins
