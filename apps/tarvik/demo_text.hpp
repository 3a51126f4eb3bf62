#pragma once
// Texts on the terminal: UTF-8, one cell for each character (the control's
// texts and the demo's own are Latin letters, digits and box-drawing lines).
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik::demo {

int Cells(std::string_view text) noexcept;
// The bytes that the first `cells` characters take.
std::size_t BytesOfCells(std::string_view text, int cells) noexcept;
// The first `cells` characters.
std::string_view Clip(std::string_view text, int cells) noexcept;
// The text padded with spaces, or clipped, to exactly `cells` characters.
std::string Padded(std::string_view text, int cells);
// One character as UTF-8.
std::string Utf8(char32_t c);

}  // namespace tarvik::demo
