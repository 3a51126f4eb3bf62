#include "headless_internal.hpp"

namespace tarvik::headless::detail {
namespace {

constexpr double kDefaultSize = 8.25;
constexpr int kBoldExtra = 15;

constexpr int DefaultWidth(unsigned char c) noexcept {
    switch (c) {
    case ' ':
    case '.':
    case ',': return 45;
    case '/':
    case '-': return 60;
    default: return 105;  // digits and every other character alike
    }
}

}  // namespace

// Measured afresh from the font's description on every call: a font object can
// change under the caller, so nothing is cached.
Twips TextWidth(const FontDescription& font, std::string_view text) noexcept {
    int64_t sum = 0;
    int64_t chars = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) == 0x80) continue;
        sum += DefaultWidth(b);
        ++chars;
    }
    double width = static_cast<double>(sum);
    if (font.size != kDefaultSize) width = width * font.size / kDefaultSize;
    if (font.bold) width += static_cast<double>(kBoldExtra * chars);
    return static_cast<Twips>(width);
}

}  // namespace tarvik::headless::detail
