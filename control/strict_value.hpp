#pragma once
// The strict value of a box text where the control must not stop on a text
// that is no number (an emptied box, a pasted "12ab"): such a text has none.
#include <optional>
#include <string_view>

#include <tarvik/platform/conversions.hpp>

namespace tarvik {

inline std::optional<double> StrictValueOf(std::string_view text) noexcept { return conv::TryStrictDouble(text); }

inline bool StrictlyWithin(std::string_view text, double low, double high) noexcept {
    const auto v = StrictValueOf(text);
    return v && *v >= low && *v <= high;
}

}  // namespace tarvik
