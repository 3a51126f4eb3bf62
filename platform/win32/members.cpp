// What every Win32 constituent adds to the core's: its geometry in pixels.
#include <algorithm>

#include <tarvik/platform/conversions.hpp>
#include "window_internal.hpp"

namespace tarvik::win32::detail {

RECT PixelRectOf(Twips left, Twips top, Twips width, Twips height) noexcept {
    const int x = PixelsX(left);
    const int y = PixelsY(top);
    return RECT{x, y, x + std::max(0, PixelsX(width)), y + std::max(0, PixelsY(height))};
}

}  // namespace tarvik::win32::detail
