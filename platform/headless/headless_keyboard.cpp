// The user's keystrokes: whole keystrokes into the control that has the focus.
#include <tarvik/platform/core/key_preview.hpp>
#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/key_layout.hpp>
#include <tarvik/platform/utf8.hpp>
#include "headless_site_impl.hpp"

namespace tarvik::headless {
namespace {

using namespace platform::keys;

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
        const platform::keys::CharacterKey key = platform::keys::UsKeyFor(c);
        KeyStroke(key.code, key.shift, KeyAsciiFor(c));
    }
}

}  // namespace tarvik::headless
