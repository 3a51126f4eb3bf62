// What every Win32 constituent adds to the core's: its geometry in pixels.
#include <algorithm>

#include <tarvik/platform/conversions.hpp>
#include "platform/win32/window_internal.hpp"

namespace tarvik::win32::detail {

RECT PixelRectOf(Twips left, Twips top, Twips width, Twips height) noexcept {
    const int x = PixelsX(left);
    const int y = PixelsY(top);
    return RECT{x, y, x + std::max(0, PixelsX(width)), y + std::max(0, PixelsY(height))};
}

std::string_view BoxHandlerName(Box box, BoxEvent event) noexcept {
    static constexpr std::array<std::array<std::string_view, 4>, 3> kNames{{
        {"Text1_Change", "Text1_GotFocus", "Text1_LostFocus", "Text1_KeyDown"},
        {"Text2_Change", "Text2_GotFocus", "Text2_LostFocus", "Text2_KeyDown"},
        {"Text3_Change", "Text3_GotFocus", "Text3_LostFocus", "Text3_KeyDown"},
    }};
    return kNames[static_cast<std::size_t>(box)][static_cast<std::size_t>(event)];
}

}  // namespace tarvik::win32::detail
