// What every Win32 constituent shares: its geometry in twips and in pixels.
#include <algorithm>

#include <tarvik/platform/conversions.hpp>
#include "platform/win32/window_internal.hpp"

namespace tarvik::win32::detail {

void ElementCore::SetGeometry(std::string_view name, Twips left, Twips top, Twips width, Twips height) {
    name_ = name;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

bool ElementCore::Place(std::optional<Twips> left, std::optional<Twips> top, std::optional<Twips> width,
                        std::optional<Twips> height) noexcept {
    if (left) left_ = *left;
    if (top) top_ = *top;
    const Twips w = width.value_or(width_);
    const Twips h = height.value_or(height_);
    const bool changed = w != width_ || h != height_;
    width_ = w;
    height_ = h;
    return changed;
}

// A negative size shows as nothing.
RECT ElementCore::PixelRect() const noexcept {
    const int x = PixelsX(left_);
    const int y = PixelsY(top_);
    return RECT{x, y, x + std::max(0, PixelsX(width_)), y + std::max(0, PixelsY(height_))};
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
