#include "solid_brush.hpp"

#include "units.hpp"

namespace tarvik::win32::detail {

HBRUSH SolidBrush::For(Colour colour) {
    if (colour_ != colour) {
        Reset();
        brush_ = CreateSolidBrush(ColorRefOf(colour));
        colour_ = colour;
    }
    return brush_;
}

void SolidBrush::Reset() noexcept {
    if (brush_) DeleteObject(brush_);
    brush_ = nullptr;
    colour_.reset();
}

}  // namespace tarvik::win32::detail
