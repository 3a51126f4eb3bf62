#pragma once
// The headless fonts' metrics: fixed widths for each character, in twips.
#include <string_view>

#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::headless::detail {

using platform::Twips;

Twips TextWidth(const FontDescription& font, std::string_view text) noexcept;

}  // namespace tarvik::headless::detail
