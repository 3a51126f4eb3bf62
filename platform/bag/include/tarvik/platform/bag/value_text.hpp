#pragma once
// The value literals of scripts and bag files: 15, -3, &HFF, 2.5, "texto", True,
// #1998-04-15#, Empty, Font("MS Sans Serif", 8.25, Bold).
#include <stdexcept>
#include <string>
#include <string_view>

#include <tarvik/platform/variant.hpp>

namespace tarvik::bag {

struct ValueSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses one literal, the whole text (spaces around it allowed).
Variant ParseValue(std::string_view text);
// Prints a value as the transcript and bag files write it.
std::string PrintValue(const Variant& v);

}  // namespace tarvik::bag
