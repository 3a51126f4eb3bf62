#pragma once
// A script's keys as real Qt key events, delivered to the widget that has Qt's focus.
#include <cstdint>
#include <string_view>

namespace tarvik::qthost {

// Types each character of a text as a keystroke of a US keyboard.
void TypeText(std::string_view text);
// Presses the key of that name; false, and nothing pressed, for a name no key has.
bool PressKey(std::string_view name, int16_t shift);

}  // namespace tarvik::qthost
