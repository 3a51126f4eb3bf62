#pragma once
// The key codes of KeyDown and KeyUp, and the character codes of KeyPress, that the
// control and its frameworks act on. Digits and capital letters are their own codes.
#include <cstdint>

namespace tarvik::platform::keys {

inline constexpr int16_t kBackspace = 8;
inline constexpr int16_t kTab = 9;
inline constexpr int16_t kEnter = 13;
inline constexpr int16_t kEscape = 27;
inline constexpr int16_t kEnd = 35;
inline constexpr int16_t kHome = 36;
inline constexpr int16_t kLeft = 37;
inline constexpr int16_t kUp = 38;
inline constexpr int16_t kRight = 39;
inline constexpr int16_t kDown = 40;
inline constexpr int16_t kDelete = 46;
inline constexpr int16_t kDigit0 = 48;
inline constexpr int16_t kDigit9 = 57;
inline constexpr int16_t kF1 = 112;  // F2 to F12 follow

}  // namespace tarvik::platform::keys
