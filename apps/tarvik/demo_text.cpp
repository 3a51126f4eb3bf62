#include "apps/tarvik/demo_text.hpp"

namespace tarvik::demo {
namespace {

bool Continues(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

int Cells(std::string_view text) noexcept {
    int cells = 0;
    for (const char c : text) {
        if (!Continues(c)) ++cells;
    }
    return cells;
}

std::size_t BytesOfCells(std::string_view text, int cells) noexcept {
    std::size_t i = 0;
    for (int n = 0; n < cells && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && Continues(text[i])) ++i;
    }
    return i;
}

std::string_view Clip(std::string_view text, int cells) noexcept {
    return cells <= 0 ? std::string_view() : text.substr(0, BytesOfCells(text, cells));
}

std::string Padded(std::string_view text, int cells) {
    std::string out(Clip(text, cells));
    const int have = Cells(out);
    if (have < cells) out.append(static_cast<std::size_t>(cells - have), ' ');
    return out;
}

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace tarvik::demo
