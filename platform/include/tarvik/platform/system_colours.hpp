#pragma once
// The system colours the control and its frameworks use: an OLE colour with the high bit set
// names a system colour by its index, resolved by whoever draws it.
#include <cstdint>

#include <tarvik/platform/framework.hpp>

namespace tarvik::platform {

constexpr Colour SystemColour(uint32_t index) noexcept { return static_cast<Colour>(0x80000000u | index); }

inline constexpr Colour kWindowBackground = SystemColour(5);
inline constexpr Colour kWindowText = SystemColour(8);
inline constexpr Colour kButtonFace = SystemColour(15);
inline constexpr Colour kButtonText = SystemColour(18);

}  // namespace tarvik::platform
