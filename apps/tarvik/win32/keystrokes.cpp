#include "keystrokes.hpp"

#include <windows.h>

#include <string>

#include <tarvik/com/wide_text.hpp>
#include <tarvik/script/key_names.hpp>
#include "form_window.hpp"

namespace tarvik::host::win32 {

namespace {

void Hold(BYTE (&state)[256], int key, bool down) { state[key] = down ? 0x80 : 0; }

void SetModifiers(int16_t shift) {
    BYTE state[256] = {};
    // Starting from the current state keeps toggles such as Caps Lock. Both the general and the
    // left-hand code of each modifier are set, because a window may ask for either.
    GetKeyboardState(state);
    Hold(state, VK_SHIFT, (shift & 1) != 0);
    Hold(state, VK_LSHIFT, (shift & 1) != 0);
    Hold(state, VK_CONTROL, (shift & 2) != 0);
    Hold(state, VK_LCONTROL, (shift & 2) != 0);
    Hold(state, VK_MENU, (shift & 4) != 0);
    Hold(state, VK_LMENU, (shift & 4) != 0);
    SetKeyboardState(state);
}

// Builds what Windows packs into a key message: a repeat count of 1 in the low word, the scan code
// in bits 16 to 23, and for a release the top two bits. Enter, with scan code 0x1C, gives
// 0x001C0001 down and 0xC01C0001 up.
LPARAM KeyData(uint16_t virtualKey, bool up) {
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM data = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (up) data |= static_cast<LPARAM>(0xC0000000u);
    return data;
}

// Posts one message to the window that has the focus now, and lets it work.
void Deliver(UINT message, WPARAM w, LPARAM l) {
    HWND focus = GetFocus();
    // With no focused window in this thread the message is dropped and nothing is pumped.
    if (focus == nullptr) return;
    PostMessageW(focus, message, w, l);
    PumpUntilIdle();
}

}  // namespace

void KeyStroke(uint16_t virtualKey, int16_t shift, std::optional<wchar_t> character) {
    SetModifiers(shift);
    Deliver(WM_KEYDOWN, virtualKey, KeyData(virtualKey, false));
    if (character) Deliver(WM_CHAR, static_cast<WPARAM>(*character), KeyData(virtualKey, false));
    Deliver(WM_KEYUP, virtualKey, KeyData(virtualKey, true));
    SetModifiers(0);
}

void TypeText(std::string_view text) {
    const std::wstring wide = tarvik::com::Widened(text);
    for (size_t i = 0; i < wide.size(); ++i) {
        wchar_t c = wide[i];
        // A character beyond 16 bits has no key and reaches the window as '?'.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
            ++i;
            c = L'?';
        }
        // The key of the keyboard's layout that makes the character, with its modifiers; none for a character it has no
        // key for.
        const SHORT key = VkKeyScanW(c);
        const uint16_t code = key == -1 ? 0 : static_cast<uint16_t>(LOBYTE(key));
        const int16_t shift = key == -1 ? 0 : static_cast<int16_t>(HIBYTE(key) & 7);
        KeyStroke(code, shift, c);
    }
}

bool PressKey(std::string_view name, int16_t shift) {
    const auto key = script::KeyNamed(name);
    if (!key) return false;
    KeyStroke(static_cast<uint16_t>(key->code), shift,
              key->character ? std::optional<wchar_t>(static_cast<wchar_t>(*key->character)) : std::nullopt);
    return true;
}

}  // namespace tarvik::host::win32
