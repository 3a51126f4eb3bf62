#include <tarvik/platform/core/handler_names.hpp>

#include <array>
#include <cstddef>

namespace tarvik::platform::core {

std::string_view BoxHandlerName(Box box, BoxEvent event) noexcept {
    static constexpr std::array<std::array<std::string_view, 4>, 3> kNames{{
        {"Text1_Change", "Text1_GotFocus", "Text1_LostFocus", "Text1_KeyDown"},
        {"Text2_Change", "Text2_GotFocus", "Text2_LostFocus", "Text2_KeyDown"},
        {"Text3_Change", "Text3_GotFocus", "Text3_LostFocus", "Text3_KeyDown"},
    }};
    return kNames[static_cast<std::size_t>(box)][static_cast<std::size_t>(event)];
}

}  // namespace tarvik::platform::core
