// The keys of a US keyboard, by the character they make.
#include <tarvik/platform/key_layout.hpp>

#include <array>

#include <tarvik/platform/key_codes.hpp>

namespace tarvik::platform::keys {
namespace {

constexpr int16_t kShift = 1;

struct Punctuation {
    char c;
    CharacterKey key;
};

constexpr std::array<Punctuation, 32> kPunctuation{{
    {' ', {32, 0}},       {'-', {189, 0}},      {'.', {190, 0}},      {'/', {191, 0}},      {',', {188, 0}},
    {';', {186, 0}},      {'=', {187, 0}},      {'`', {192, 0}},      {'[', {219, 0}},      {'\\', {220, 0}},
    {']', {221, 0}},      {'\'', {222, 0}},     {'!', {49, kShift}},  {'@', {50, kShift}},  {'#', {51, kShift}},
    {'$', {52, kShift}},  {'%', {53, kShift}},  {'^', {54, kShift}},  {'&', {55, kShift}},  {'*', {56, kShift}},
    {'(', {57, kShift}},  {')', {48, kShift}},  {'_', {189, kShift}}, {'+', {187, kShift}}, {'~', {192, kShift}},
    {'{', {219, kShift}}, {'|', {220, kShift}}, {'}', {221, kShift}}, {':', {186, kShift}}, {'"', {222, kShift}},
    {'<', {188, kShift}}, {'>', {190, kShift}},
}};

}  // namespace

CharacterKey UsKeyFor(char32_t c) noexcept {
    if (c >= '0' && c <= '9') return {static_cast<int16_t>(c), 0};
    if (c >= 'a' && c <= 'z') return {static_cast<int16_t>(c - 'a' + 'A'), 0};
    if (c >= 'A' && c <= 'Z') return {static_cast<int16_t>(c), kShift};
    switch (c) {
    case kBackspace: return {kBackspace, 0};
    case kTab: return {kTab, 0};
    case '\n':
    case '\r': return {kEnter, 0};
    case kEscape: return {kEscape, 0};
    case '?': return {191, kShift};
    default: break;
    }
    for (const auto& p : kPunctuation) {
        if (static_cast<char32_t>(p.c) == c) return p.key;
    }
    return {0, 0};
}

}  // namespace tarvik::platform::keys
