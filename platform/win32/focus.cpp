// The control's focus as its windows' messages move it, and the handlers a move
// raises, before the call or message that caused it returns.
#include "focus_model.hpp"

#include "modal_focus.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32::detail {

void FocusModel::MoveTo(ControlFocus target) {
    ++moves_;
    machine_.MoveTo(target);
}

// As the window system decides for the windows: an enabled box in an enabled frame and surface.
bool FocusModel::TakesFocus(const ControlFocus& place) const noexcept { return site_.AcceptsKeys(place.box); }

void FocusModel::LostFocus(const ControlFocus& place) { platform::core::RunLostFocus(site_.handlers, place.box); }

void FocusModel::GotFocus(const ControlFocus& place) { platform::core::RunGotFocus(site_.handlers, place.box); }

// A site that is going (its windows destroyed with it) tells a host that may be going too nothing.
void FocusModel::FocusLeft() {
    if (site_.handlers.Handlers()) site_.host.FocusLeft();
}

void FocusModel::FocusEntered() {
    if (site_.handlers.Handlers()) site_.host.FocusEntered();
}

void FocusModel::Request(Box box) {
    const ControlFocus target{true, box};
    HWND window = WindowOf(target);
    const unsigned before = moves_;
    if (!machine_.Losing() && suspended_ == 0 && !ModalBoxUp() && !syncPending_ && IsWindowVisible(window) &&
        IsWindowEnabled(window))
        ::SetFocus(window);
    // A window that cannot take the focus (parked, hidden) still moves the control's; a
    // disabled one moves neither.
    // Asked for while a LostFocus handler runs, the request replaces the move in
    // progress even when it names the box being left, which is where the focus still is.
    if (moves_ == before && (machine_.Losing() || focus_ != target)) MoveTo(target);
}

void FocusModel::WindowGained(ControlFocus place) {
    if (suspended_ != 0 || syncPending_ || ModalBoxUp()) return;
    MoveTo(place);
}

void FocusModel::WindowLost(HWND next) {
    if (suspended_ != 0 || syncPending_ || site_.Owns(next) || IsModalBoxFocus(site_.surface.Window(), next)) return;
    MoveTo(ControlFocus{});
}

// Windowless, the control's focus has no window to follow.
void FocusModel::PostSync() {
    if (syncPending_ || !site_.surface.Window()) return;
    syncPending_ = true;
    if (!PostMessageW(site_.surface.Window(), kSyncFocusMessage, 0, 0)) syncPending_ = false;
}

void FocusModel::Sync() {
    syncPending_ = false;
    if (!focus_.inside) return;
    HWND window = WindowOf(focus_);
    if (GetFocus() == window || !IsWindowVisible(window)) return;
    Suspend();
    ::SetFocus(window);
    Resume();
}

HWND FocusModel::WindowOf(ControlFocus place) const {
    if (place.box) return site_.BoxOf(*place.box).Window();
    return site_.surface.Window();
}

}  // namespace tarvik::win32::detail
