#pragma once
// The keys a script presses by name: Left Right Up Down Home End Delete Backspace
// Enter Esc Tab and F1 to F12, in any case. Their codes are the key codes both
// frameworks deliver (a Windows virtual key is the same number).
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvik::script {

struct NamedKey {
    int16_t code;
    std::optional<int16_t> character;  // what the key types, for the keys that type one
};

// The key of that name; none for a name no key has.
std::optional<NamedKey> KeyNamed(std::string_view name) noexcept;

// Presses the key of that name on a form that takes whole keystrokes (key code, shift state
// and the character typed, if any), as the headless form does; false, and nothing pressed,
// for a name no key has.
template <class Form>
bool PressKey(Form& form, std::string_view name, int16_t shift = 0) {
    const std::optional<NamedKey> key = KeyNamed(name);
    if (key) form.KeyStroke(key->code, shift, key->character);
    return key.has_value();
}

}  // namespace tarvik::script
