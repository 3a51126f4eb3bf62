#pragma once
// The user's keystrokes as the messages a keyboard gives the focused window:
// the keyboard state with the modifiers held, then the key-down, the character
// that translation makes of it (if any) and the key-up, each posted and the
// queue pumped until idle, so the windows' own procedures run in order.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvik::host::win32 {

// Shift 1, Ctrl 2, Alt 4, as the key events carry them.
void KeyStroke(uint16_t virtualKey, int16_t shift, std::optional<wchar_t> character);
// Each character of a UTF-8 text as one keystroke of the keyboard's layout.
void TypeText(std::string_view text);
// A key by the name a script gives it (script::KeyNamed); false for a name no key has.
bool PressKey(std::string_view name, int16_t shift);

}  // namespace tarvik::host::win32
