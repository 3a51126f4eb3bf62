#include "text_metrics.hpp"

#include <array>

namespace tarvik::headless::detail {
namespace {

constexpr double kDefaultSize = 8.25;
constexpr int kBoldExtra = 15;

// The width of each character in the default font, by its first byte.
constexpr std::array<uint8_t, 256> kWidths = [] {
    std::array<uint8_t, 256> widths{};
    for (int b = 0; b < 256; ++b) {
        switch (b) {
        case ' ':
        case '.':
        case ',': widths[b] = 45; break;
        case '/':
        case '-': widths[b] = 60; break;
        default: widths[b] = 105; break;  // digits and every other character alike
        }
    }
    return widths;
}();

}  // namespace

// Measured afresh from the font's description on every call: a font object can
// change under the caller, so nothing is cached. A plain loop over a table: the
// texts of a layout are a few characters long, too short to gain from vectors.
Twips TextWidth(const FontDescription& font, std::string_view text) noexcept {
    int64_t sum = 0;
    int64_t chars = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) == 0x80) continue;
        sum += kWidths[b];
        ++chars;
    }
    double width = static_cast<double>(sum);
    if (font.size != kDefaultSize) width = width * font.size / kDefaultSize;
    if (font.bold) width += static_cast<double>(kBoldExtra * chars);
    return static_cast<Twips>(width);
}

}  // namespace tarvik::headless::detail
