// Key preview on Win32: each key message of a box goes through the core's
// preview order, and the EDIT itself is the box's default action.
#include "key_messages.hpp"

#include <utility>

#include <tarvik/platform/core/key_preview.hpp>
#include "window_site_impl.hpp"

namespace tarvik::win32::detail {
namespace {

// One look at the keyboard for the three keys: each GetKeyState is a trip to the system.
int16_t ReadShiftState() noexcept {
    BYTE keys[256]{};
    if (!GetKeyboardState(keys)) return 0;
    int16_t shift = 0;
    if (keys[VK_SHIFT] & 0x80) shift |= 1;
    if (keys[VK_CONTROL] & 0x80) shift |= 2;
    if (keys[VK_MENU] & 0x80) shift |= 4;
    return shift;
}

bool IsModifier(WPARAM key) noexcept { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

// The thread's key state changes only as it reads key messages (or as a program sets
// it, which a host does before a key-down and after its key-up): at the key-up that
// follows its own key-down with no key message between, the modifiers are those the
// key-down read, unless the key is itself one of them.
int16_t ShiftStateAtKeyUp(const HeldKey& down, WPARAM key) noexcept {
    if (down.read && down.key == key && !IsModifier(key)) return down.shift;
    return ReadShiftState();
}

std::optional<Box> WhichOf(const WindowTextBox* box) {
    if (box == nullptr) return std::nullopt;
    return box->Which();
}

// Up and Down would move the caret of a single-line EDIT; the boxes take them as no move.
bool BoxActsOn(int16_t code) noexcept { return code != 0 && code != VK_UP && code != VK_DOWN; }

// Left or Right alone on a selection collapses it to its start or end, as on every
// framework; the EDIT would move the caret a character on from the selection's end.
bool CollapsedSelection(WindowTextBox& box, int16_t code, int16_t shift) {
    if ((code != VK_LEFT && code != VK_RIGHT) || (shift & 3) != 0 || box.SelLength() == 0) return false;
    box.SetSelStart(code == VK_LEFT ? box.SelStart() : box.SelStart() + box.SelLength());
    return true;
}

}  // namespace

void PreviewKeyDown(WindowSite::Impl& site, WindowTextBox* box, WPARAM w, LPARAM l) {
    site.heldKey = HeldKey{};
    if (!site.AcceptsKeys(WhichOf(box))) return;
    const int16_t shift = ReadShiftState();
    site.heldKey = HeldKey{w, shift, true};
    platform::core::PreviewKeyDown(site.handlers, WhichOf(box), static_cast<int16_t>(w), shift, [&](int16_t code) {
        if (!BoxActsOn(code) || CollapsedSelection(*box, code, shift)) return;
        box->Default(WM_KEYDOWN, static_cast<WPARAM>(static_cast<uint16_t>(code)), l);
    });
}

void PreviewChar(WindowSite::Impl& site, WPARAM w, LPARAM l) {
    const ControlFocus at = site.focus.Place();
    if (!at.inside || !site.AcceptsKeys(at.box)) return;
    const auto focusedBox = [&]() -> std::optional<Box> {
        const ControlFocus now = site.focus.Place();
        if (!now.inside) return std::nullopt;
        return now.box;
    };
    const auto typeChar = [&](Box box, int16_t ascii) {
        if (!WindowTextBox::TakesCharacter(ascii)) return;
        site.BoxOf(box).Default(WM_CHAR, static_cast<uint16_t>(ascii), l);
    };
    platform::core::PreviewKeyPress(site.handlers, static_cast<int16_t>(static_cast<uint16_t>(w)), focusedBox,
                                    typeChar);
}

void ForgetHeldKey(WindowSite::Impl& site) noexcept { site.heldKey = HeldKey{}; }

void PreviewKeyUp(WindowSite::Impl& site, WindowTextBox* box, WPARAM w, LPARAM l) {
    const HeldKey down = std::exchange(site.heldKey, HeldKey{});
    if (!site.AcceptsKeys(WhichOf(box))) return;
    const int16_t shift = ShiftStateAtKeyUp(down, w);
    platform::core::PreviewKeyUp(site.handlers, WhichOf(box), static_cast<int16_t>(w), shift,
                                 [&] { box->Default(WM_KEYUP, w, l); });
}

}  // namespace tarvik::win32::detail
