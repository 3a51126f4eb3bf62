#pragma once
// The strict value of a box text where the control must not stop on a text
// that is no number (an emptied box, a pasted "12ab"): such a text has none.
#include <optional>
#include <string_view>

#include "platform/conversions.hpp"
#include "platform/error.hpp"

namespace tarvik {

inline std::optional<double> StrictValueOf(std::string_view text) {
    try {
        return conv::StrictDouble(text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

inline bool StrictlyWithin(std::string_view text, double low, double high) {
    const auto v = StrictValueOf(text);
    return v && *v >= low && *v <= high;
}

}  // namespace tarvik
