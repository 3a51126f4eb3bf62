#pragma once
// Texts are UTF-8; positions in boxes and separators count characters, not bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik::utf8 {

int32_t CharCount(std::string_view text) noexcept;
// The byte offset of the character at index `chars` (the end when the text is shorter).
std::size_t ByteOffset(std::string_view text, int32_t chars) noexcept;
void AppendUtf8(std::string& out, char32_t c);
// The code point at `pos`, advancing it; a malformed sequence, a surrogate or a value past
// U+10FFFF reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) noexcept;
// True when the whole text is well-formed UTF-8: no stray or missing continuation byte, no
// overlong form, no encoded surrogate, nothing past U+10FFFF.
bool IsValid(std::string_view text) noexcept;
// The text in UTF-16 code units (Windows resources and APIs), malformed sequences as U+FFFD.
std::u16string Utf16(std::string_view text);
// The first character, a whole sequence (empty for an empty text).
std::string_view FirstCharacter(std::string_view text) noexcept;

}  // namespace tarvik::utf8
