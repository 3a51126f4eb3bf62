// The user's keystrokes: key codes of a US keyboard, and whole keystrokes into
// the control that has the focus.
#include <array>

#include <tarvik/platform/core/key_preview.hpp>
#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/utf8.hpp>
#include "headless_site_impl.hpp"

namespace tarvik::headless {
namespace {

using namespace platform::keys;

constexpr int16_t kShift = 1;

struct KeyCode {
    int16_t code;
    int16_t shift;
};

struct Punctuation {
    char c;
    KeyCode key;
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

// The key that makes a character on a US keyboard; 0 for one it has no key for.
KeyCode KeyFor(char32_t c) noexcept {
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

// The character code a keystroke carries: 16 bits, so a character beyond them types as '?'.
int16_t KeyAsciiFor(char32_t c) noexcept {
    if (c == '\n') return kEnter;
    if (c > 0xFFFF) return '?';
    return static_cast<int16_t>(static_cast<uint16_t>(c));
}

}  // namespace

// One whole keystroke in the core's preview order: the key-down, the character
// if the key makes one, and the key-up, each to the surface and then to the box
// that has the focus; the boxes edit in memory.
void HeadlessForm::KeyStroke(int16_t keyCode, int16_t shift, std::optional<int16_t> keyAscii) {
    const FocusPlace at = impl_->focus;
    if (!at.site) return;
    HeadlessSite::Impl& site = at.site->impl();
    if (!site.AcceptsKeys(at.box)) return;

    platform::core::PreviewKeyDown(site.handlers, at.box, keyCode, shift,
                                   [&](int16_t code) { site.Box(*at.box).KeyDownDefault(code); });
    if (keyAscii) {
        const auto focusedBox = [&]() -> std::optional<Box> {
            const FocusPlace now = impl_->focus;
            if (now.site != at.site) return std::nullopt;
            return now.box;
        };
        platform::core::PreviewKeyPress(site.handlers, *keyAscii, focusedBox,
                                        [&](Box box, int16_t ascii) { site.Box(box).TypeChar(ascii); });
    }
    platform::core::PreviewKeyUp(site.handlers, at.box, keyCode, shift, [] {});
}

void HeadlessForm::Type(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = utf8::NextCodePoint(text, pos);
        const KeyCode key = KeyFor(c);
        KeyStroke(key.code, key.shift, KeyAsciiFor(c));
    }
}

}  // namespace tarvik::headless
