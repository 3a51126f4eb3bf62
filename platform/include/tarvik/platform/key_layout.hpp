#pragma once
// The keys of a US keyboard that make the characters: the key code a keystroke
// of a character carries, for the frameworks that have only the character.
#include <cstdint>

namespace tarvik::platform::keys {

struct CharacterKey {
    int16_t code;   // the key; 0 for a character the keyboard has no key for
    int16_t shift;  // 1 when Shift makes the character
};

CharacterKey UsKeyFor(char32_t c) noexcept;

}  // namespace tarvik::platform::keys
