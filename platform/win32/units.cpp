// The screen's pixels per inch, its size, and OLE colours as GDI colours.
#include <olectl.h>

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

const platform::core::PixelScale& Scale() noexcept {
    static const platform::core::PixelScale scale(PixelsPerInch(LOGPIXELSX), PixelsPerInch(LOGPIXELSY));
    return scale;
}

Twips TwipsPerPixelX() noexcept { return Scale().TwipsPerPixelX(); }
Twips TwipsPerPixelY() noexcept { return Scale().TwipsPerPixelY(); }
int PixelsX(Twips t) noexcept { return Scale().PixelsX(t); }
int PixelsY(Twips t) noexcept { return Scale().PixelsY(t); }
Twips ScreenWidthTwips() noexcept { return Scale().TwipsX(GetSystemMetrics(SM_CXSCREEN)); }
Twips ScreenHeightTwips() noexcept { return Scale().TwipsY(GetSystemMetrics(SM_CYSCREEN)); }

// A system colour (high bit set) is looked up now, so a theme change shows at the next paint.
COLORREF ColorRefOf(Colour c) noexcept {
    COLORREF out = 0;
    if (FAILED(OleTranslateColor(static_cast<OLE_COLOR>(static_cast<uint32_t>(c)), nullptr, &out)))
        return GetSysColor(COLOR_WINDOW);
    return out;
}

RECT PixelRectOf(Twips left, Twips top, Twips width, Twips height) noexcept {
    const platform::core::PixelRect r = Scale().RectOf(left, top, width, height);
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

}  // namespace tarvik::win32::detail
