#pragma once
// The names under which an error that left a box handler is reported.
#include <cstdint>
#include <string_view>

#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

enum class BoxEvent : uint8_t { Change, GotFocus, LostFocus, KeyDown };
std::string_view BoxHandlerName(Box box, BoxEvent event) noexcept;

}  // namespace tarvik::platform::core
