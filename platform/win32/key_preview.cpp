// Key preview: each key message of a box reaches the surface's handler first,
// then the box's, then the EDIT itself. KeyDown's arguments are shared along the
// way, so what a handler changes is what the next step sees; a character whose
// KeyAscii became 0 never reaches the EDIT.
#include "platform/win32/window_internal.hpp"

namespace tarvik::win32::detail {
namespace {

// One look at the keyboard for the three keys: each GetKeyState is a trip to the system.
int16_t ShiftState() noexcept {
    BYTE keys[256]{};
    if (!GetKeyboardState(keys)) return 0;
    int16_t shift = 0;
    if (keys[VK_SHIFT] & 0x80) shift |= 1;
    if (keys[VK_CONTROL] & 0x80) shift |= 2;
    if (keys[VK_MENU] & 0x80) shift |= 4;
    return shift;
}

std::optional<Box> WhichOf(const WindowTextBox* box) {
    if (box == nullptr) return std::nullopt;
    return box->Which();
}

// Up and Down would move the caret of a single-line EDIT; the boxes take them as no move.
bool BoxActsOn(int16_t code) noexcept { return code != 0 && code != VK_UP && code != VK_DOWN; }

}  // namespace

void PreviewKeyDown(State& site, WindowTextBox* box, WPARAM w, LPARAM l) {
    if (!site.AcceptsKeys(WhichOf(box))) return;
    int16_t code = static_cast<int16_t>(w);
    int16_t shift = ShiftState();
    site.Run("UserControl_KeyDown", [&](platform::ControlHandlers& h) { h.UserControl_KeyDown(code, shift); });
    if (box == nullptr) return;
    const Box which = box->Which();
    site.Run(BoxHandlerName(which, BoxEvent::KeyDown),
             [&](platform::ControlHandlers& h) { h.Box_KeyDown(which, code, shift); });
    if (BoxActsOn(code)) box->Default(WM_KEYDOWN, static_cast<WPARAM>(static_cast<uint16_t>(code)), l);
}

void PreviewChar(State& site, WPARAM w, LPARAM l) {
    const FocusPlace at = site.focus.Place();
    if (!at.inside || !site.AcceptsKeys(at.box)) return;
    int16_t ascii = static_cast<int16_t>(static_cast<uint16_t>(w));
    site.Run("UserControl_KeyPress", [&](platform::ControlHandlers& h) { h.UserControl_KeyPress(ascii); });
    const FocusPlace now = site.focus.Place();
    if (ascii == 0 || !now.inside || !now.box) return;
    // The box that has the focus now takes the character; a single-line box takes
    // no control character but Backspace.
    const auto code = static_cast<uint16_t>(ascii);
    if (code < 32 && code != VK_BACK) return;
    site.BoxOf(*now.box).Default(WM_CHAR, code, l);
}

void PreviewKeyUp(State& site, WindowTextBox* box, WPARAM w, LPARAM l) {
    if (!site.AcceptsKeys(WhichOf(box))) return;
    int16_t code = static_cast<int16_t>(w);
    int16_t shift = ShiftState();
    site.Run("UserControl_KeyUp", [&](platform::ControlHandlers& h) { h.UserControl_KeyUp(code, shift); });
    if (box != nullptr) box->Default(WM_KEYUP, w, l);
}

}  // namespace tarvik::win32::detail
