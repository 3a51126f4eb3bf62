#pragma once
// Twips and a screen's whole pixels, through its pixels per inch.
#include <algorithm>
#include <cmath>

#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

// A rectangle in whole pixels: its corner and its size.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The twips of one pixel on each axis of a screen of `dpiX` by `dpiY` pixels per inch;
// a screen that gives none has 96 (15 twips a pixel).
class PixelScale {
public:
    PixelScale(double dpiX, double dpiY) noexcept : x_(PerPixel(dpiX)), y_(PerPixel(dpiY)) {}

    Twips TwipsPerPixelX() const noexcept { return x_; }
    Twips TwipsPerPixelY() const noexcept { return y_; }
    int PixelsX(Twips t) const noexcept { return static_cast<int>(std::lround(t / x_)); }
    int PixelsY(Twips t) const noexcept { return static_cast<int>(std::lround(t / y_)); }
    Twips TwipsX(int pixels) const noexcept { return static_cast<Twips>(pixels) * x_; }
    Twips TwipsY(int pixels) const noexcept { return static_cast<Twips>(pixels) * y_; }
    // A rectangle in twips in whole pixels; a negative size shows as nothing.
    PixelRect RectOf(Twips left, Twips top, Twips width, Twips height) const noexcept {
        return PixelRect{PixelsX(left), PixelsY(top), std::max(0, PixelsX(width)), std::max(0, PixelsY(height))};
    }

private:
    static Twips PerPixel(double dpi) noexcept { return 1440.0f / static_cast<Twips>(dpi > 0 ? dpi : 96); }

    Twips x_, y_;
};

}  // namespace tarvik::platform::core
