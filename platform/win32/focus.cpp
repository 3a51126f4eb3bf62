// The control's focus as its windows' messages move it, and the handlers a move
// raises, before the call or message that caused it returns.
#include "focus_model.hpp"

#include "modal_focus.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32::detail {

// A site that is going (its windows destroyed with it) tells a host that may be going too nothing.
void FocusModel::FocusLeft() {
    if (site_.handlers.Handlers()) site_.host.FocusLeft();
}

void FocusModel::FocusEntered() {
    if (site_.handlers.Handlers()) site_.host.FocusEntered();
}

// A window that cannot take the focus (parked, hidden) leaves the move to the core; a
// disabled one takes none.
void FocusModel::FocusView(const ControlFocus& place) {
    HWND window = WindowOf(place);
    if (suspended_ == 0 && !ModalBoxUp() && !syncPending_ && IsWindowVisible(window) && IsWindowEnabled(window))
        ::SetFocus(window);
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
