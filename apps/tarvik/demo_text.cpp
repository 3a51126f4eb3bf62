#include "demo_text.hpp"

#include <tarvik/platform/utf8.hpp>

namespace tarvik::demo {

int Cells(std::string_view text) noexcept { return utf8::CharCount(text); }

std::size_t BytesOfCells(std::string_view text, int cells) noexcept {
    return cells <= 0 ? 0 : utf8::ByteOffset(text, cells);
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
    utf8::AppendUtf8(out, c);
    return out;
}

}  // namespace tarvik::demo
