#pragma once
// Twips and pixels, colours, and the screen, as the windows take them.
#include <windows.h>

#include <tarvik/platform/core/pixel_scale.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::win32::detail {

using platform::Colour;
using platform::Twips;

// The screen's scale, read once; the functions below are in its terms.
const platform::core::PixelScale& Scale() noexcept;
Twips TwipsPerPixelX() noexcept;
Twips TwipsPerPixelY() noexcept;
int PixelsX(Twips t) noexcept;
int PixelsY(Twips t) noexcept;
COLORREF ColorRefOf(Colour c) noexcept;
// The screen's size.
Twips ScreenWidthTwips() noexcept;
Twips ScreenHeightTwips() noexcept;

// A rectangle in twips in whole pixels; a negative size shows as nothing.
RECT PixelRectOf(Twips left, Twips top, Twips width, Twips height) noexcept;

}  // namespace tarvik::win32::detail
