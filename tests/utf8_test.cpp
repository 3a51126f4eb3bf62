#include <tarvik/platform/utf8.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik::utf8 {
namespace {

std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(NextCodePoint(text, pos));
    return out;
}

TEST(Utf8, NextCodePointReadsWholeSequencesAndReplacesWhatUtf16CannotCarry) {
    struct Case {
        const char* label;
        std::string text;
        std::vector<char32_t> expected;
    };
    const Case cases[] = {
        {"ascii", "a/1", {U'a', U'/', U'1'}},
        {"two and three bytes", "A\xC3\xB1o\xE2\x82\xAC", {U'A', U'ñ', U'o', U'€'}},
        {"four bytes", "\xF0\x9F\x93\x85", {0x1F4C5}},
        {"lone continuation", "\x80x", {0xFFFD, U'x'}},
        {"truncated at the end", "a\xC3", {U'a', 0xFFFD}},
        {"truncated before a lead", "\xE2\x82x", {0xFFFD, U'x'}},
        {"encoded surrogate", "\xED\xA0\x80", {0xFFFD}},
        {"past the last plane", "\xF4\x90\x80\x80", {0xFFFD}},
        {"invalid lead", "\xF8z", {0xFFFD, U'z'}},
    };
    for (const Case& c : cases) EXPECT_EQ(CodePoints(c.text), c.expected) << c.label;
}

TEST(Utf8, IsValidTakesWellFormedTextsOnly) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"a/1", true},
        {"A\xC3\xB1o\xE2\x82\xAC", true},
        {"\xF0\x9F\x93\x85", true},
        {"\xEF\xBF\xBD", true},  // U+FFFD written as itself
        {"\xFF\xFE", false},
        {"\x80", false},
        {"a\xC3", false},
        {"\xED\xA0\x80", false},      // an encoded surrogate
        {"\xC0\x80", false},          // an overlong NUL
        {"\xE0\x80\xAF", false},      // an overlong "/"
        {"\xF0\x8F\xBF\xBF", false},  // an overlong U+FFFF
        {"\xF4\x90\x80\x80", false},  // past the last plane
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(IsValid(text), valid) << ::testing::PrintToString(text);
}

TEST(Utf8, Utf16WritesSurrogatePairsBeyondTheFirstPlane) {
    EXPECT_EQ(Utf16("A\xC3\xB1o"), u"Año");
    EXPECT_EQ(Utf16("\xF0\x9F\x93\x85"), std::u16string({0xD83D, 0xDCC5}));
    EXPECT_EQ(Utf16("\xED\xA0\x80!"), std::u16string({0xFFFD, u'!'}));
    EXPECT_EQ(Utf16(""), u"");
}

}  // namespace
}  // namespace tarvik::utf8
