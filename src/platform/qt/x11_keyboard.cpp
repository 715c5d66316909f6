#include "platform/qt/x11_keyboard.h"

#include "platform/types.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

namespace sorvanta {

namespace {

// The key symbols of F1 to F24 follow one another, as the key codes of platform/types.h do.
constexpr int kF1 = keys::F9 - 8;
constexpr int kFunctionKeys = 24;
constexpr xcb_keysym_t kSymbolF1 = 0xffbe;

// Kinds of notice of the keyboard extension that tell of a new mapping.
constexpr std::uint8_t kNewKeyboardNotify = 0;
constexpr std::uint8_t kMapNotify = 1;

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Asks the server for the raw key events of every keyboard on the root window, where they come
// whichever window has the focus. Qt has taken the input extension's version on this connection,
// as the server wants before such a request. The extension's major opcode, or 0 when refused.
std::uint8_t selectRawKeyEvents(xcb_connection_t *connection) {
    const xcb_query_extension_reply_t *input = xcb_get_extension_data(connection, &xcb_input_id);
    if (!input || !input->present)
        return 0;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const ReplyPtr<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_input_xi_select_events_checked(connection, root, 1, &mask.head)));
    return error ? 0 : input->major_opcode;
}

} // namespace

std::unique_ptr<X11Keyboard> X11Keyboard::ofApplication() {
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11Keyboard>(x11->connection());
}

X11Keyboard::X11Keyboard(xcb_connection_t *connection)
    : connection_(connection), inputExtension_(selectRawKeyEvents(connection)) {
    static constexpr char kName[] = "XKEYBOARD";
    const ReplyPtr<xcb_query_extension_reply_t> extension(xcb_query_extension_reply(
        connection_, xcb_query_extension(connection_, std::strlen(kName), kName), nullptr));
    if (extension && extension->present)
        keyboardExtensionEvent_ = extension->first_event;
}

bool X11Keyboard::isDown(int keyCode) {
    if (keyCode < kF1 || keyCode >= kF1 + kFunctionKeys)
        return false;
    const xcb_keysym_t symbol = kSymbolF1 + (keyCode - kF1);
    if (!mappingRead_)
        readMapping();
    const ReplyPtr<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr));
    if (!keymap || symbolsPerKeyCode_ == 0)
        return false;
    for (std::size_t i = 0; i < symbols_.size(); ++i) {
        if (symbols_[i] != symbol)
            continue;
        const int code = minKeyCode_ + static_cast<int>(i) / symbolsPerKeyCode_;
        if (keymap->keys[code / 8] & (1 << (code % 8)))
            return true;
    }
    return false;
}

int X11Keyboard::functionKeyOf(int serverKeyCode) {
    if (!mappingRead_)
        readMapping();
    const std::size_t first = std::size_t(serverKeyCode - minKeyCode_) * symbolsPerKeyCode_;
    if (serverKeyCode < minKeyCode_ || first >= symbols_.size())
        return 0;
    for (int i = 0; i < symbolsPerKeyCode_; ++i) {
        const xcb_keysym_t symbol = symbols_[first + i];
        if (symbol >= kSymbolF1 && symbol < kSymbolF1 + kFunctionKeys)
            return kF1 + static_cast<int>(symbol - kSymbolF1);
    }
    return 0;
}

void X11Keyboard::readMapping() {
    const xcb_setup_t *setup = xcb_get_setup(connection_);
    const ReplyPtr<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode,
                                 setup->max_keycode - setup->min_keycode + 1),
        nullptr));
    symbols_.clear();
    symbolsPerKeyCode_ = 0;
    minKeyCode_ = setup->min_keycode;
    // Unread, the mapping is asked for again the next time.
    mappingRead_ = mapping != nullptr;
    if (!mapping)
        return;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    symbols_.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
    symbolsPerKeyCode_ = mapping->keysyms_per_keycode;
}

bool X11Keyboard::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_GE_GENERIC && inputExtension_ != 0) {
        const auto *raw = static_cast<const xcb_input_raw_key_press_event_t *>(message);
        const bool pressed = raw->event_type == XCB_INPUT_RAW_KEY_PRESS;
        if (raw->extension != inputExtension_ ||
            (!pressed && raw->event_type != XCB_INPUT_RAW_KEY_RELEASE))
            return false;
        if (const int key = functionKeyOf(static_cast<int>(raw->detail)); key != 0 && onKey)
            onKey(key, pressed);
        // Selected by us alone: Qt has no use for them.
        return true;
    }
    // A keyboard extension notice carries its kind in the byte after the event code.
    const std::uint8_t kind = event->pad0;
    if (type == XCB_MAPPING_NOTIFY ||
        (keyboardExtensionEvent_ != 0 && type == keyboardExtensionEvent_ &&
         (kind == kNewKeyboardNotify || kind == kMapNotify)))
        mappingRead_ = false;
    return false;
}

} // namespace sorvanta
