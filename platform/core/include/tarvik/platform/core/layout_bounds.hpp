#pragma once
// What enters a control from its host, held to what the layout's arithmetic holds on every
// back-end: single-precision geometry holds every whole twip (and half twip) below 2^23,
// and the placing step's 32-bit integers stay far from overflow.
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

// 533,333 pixels at 15 twips a pixel, beyond any screen; a row of the largest font fits many times.
inline constexpr Twips kMaxSurfaceTwips = 8'000'000;

// A size the host gives the surface: from 0 (the layout grows the control back to its row)
// to kMaxSurfaceTwips. A size that is no number is taken as 0.
constexpr Twips HeldSurfaceTwips(Twips size) noexcept {
    if (!(size > 0)) return 0;
    return size < kMaxSurfaceTwips ? size : kMaxSurfaceTwips;
}

// The surface's font write: a font it cannot lay out is refused with 380 before anything
// changes, so a saved bag never holds one.
inline void RequireLayableFont(const FontRef& font) {
    if (!font || !IsFontSize(font->Description().size)) Raise(kInvalidPropertyValue);
}

}  // namespace tarvik::platform::core
