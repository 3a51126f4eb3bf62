// Twips through the screen's pixels per inch, rectangles in whole pixels, the screen's
// size, and OLE colours as GDI colours.
#include <olectl.h>

#include <algorithm>
#include <cmath>

#include "units.hpp"

namespace tarvik::win32::detail {
namespace {

int PixelsPerInch(int axis) noexcept {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, axis) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

Twips TwipsPerPixelX() noexcept {
    static const Twips perPixel = 1440.0f / static_cast<Twips>(PixelsPerInch(LOGPIXELSX));
    return perPixel;
}

Twips TwipsPerPixelY() noexcept {
    static const Twips perPixel = 1440.0f / static_cast<Twips>(PixelsPerInch(LOGPIXELSY));
    return perPixel;
}

Twips ScreenWidthTwips() noexcept { return static_cast<Twips>(GetSystemMetrics(SM_CXSCREEN)) * TwipsPerPixelX(); }
Twips ScreenHeightTwips() noexcept { return static_cast<Twips>(GetSystemMetrics(SM_CYSCREEN)) * TwipsPerPixelY(); }

int PixelsX(Twips t) noexcept { return static_cast<int>(std::lround(t / TwipsPerPixelX())); }
int PixelsY(Twips t) noexcept { return static_cast<int>(std::lround(t / TwipsPerPixelY())); }

// A system colour (high bit set) is looked up now, so a theme change shows at the next paint.
COLORREF ColorRefOf(Colour c) noexcept {
    COLORREF out = 0;
    if (FAILED(OleTranslateColor(static_cast<OLE_COLOR>(static_cast<uint32_t>(c)), nullptr, &out)))
        return GetSysColor(COLOR_WINDOW);
    return out;
}

RECT PixelRectOf(Twips left, Twips top, Twips width, Twips height) noexcept {
    const int x = PixelsX(left);
    const int y = PixelsY(top);
    return RECT{x, y, x + std::max(0, PixelsX(width)), y + std::max(0, PixelsY(height))};
}

}  // namespace tarvik::win32::detail
