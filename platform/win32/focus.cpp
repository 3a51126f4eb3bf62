// The control's focus: moves raise LostFocus of what they leave and GotFocus of
// what they enter, before the call or message that caused them returns.
#include "platform/win32/window_internal.hpp"

namespace tarvik::win32::detail {
namespace {

// Marks the move whose LostFocus handler runs, for as long as it runs.
struct LosingScope {
    LosingScope(FocusMove*& slot, FocusMove& move) noexcept : slot(slot), outer(std::exchange(slot, &move)) {}
    ~LosingScope() { slot = outer; }
    LosingScope(const LosingScope&) = delete;
    LosingScope& operator=(const LosingScope&) = delete;
    FocusMove*& slot;
    FocusMove* outer;
};

}  // namespace

void FocusModel::MoveTo(FocusPlace target) {
    ++moves_;
    if (!target.inside) target.box.reset();
    if (losing_) {
        // Asked for while a LostFocus handler runs: the move in progress stops, the new
        // one raises only its target's GotFocus, and the windows follow afterwards.
        losing_->replaced = true;
        losing_ = nullptr;
        Enter(target, false);
        PostSync();
        return;
    }
    if (focus_ == target) return;
    const FocusPlace from = focus_;
    FocusMove move;
    if (from.inside && from.box) {
        LoseBox(*from.box, move);
        if (move.replaced) return;
    }
    if (from.inside && !target.inside) {
        focus_ = FocusPlace{true, std::nullopt};
        LoseSurface(move);
        if (move.replaced) return;
        focus_ = FocusPlace{};
        // A site that is going (its windows destroyed with it) tells a host that may be going too nothing.
        if (site_.handlers) site_.host.FocusLeft();
    }
    Enter(target, from.inside);
}

void FocusModel::LoseBox(Box box, FocusMove& move) {
    const LosingScope losing(losing_, move);
    site_.Run(BoxHandlerName(box, BoxEvent::LostFocus), [box](platform::ControlHandlers& h) { h.Box_LostFocus(box); });
}

void FocusModel::LoseSurface(FocusMove& move) {
    const LosingScope losing(losing_, move);
    site_.Run("UserControl_LostFocus", [](platform::ControlHandlers& h) { h.UserControl_LostFocus(); });
}

void FocusModel::Enter(FocusPlace target, bool fromSameControl) {
    const bool entering = target.inside && !focus_.inside;
    focus_ = target;
    if (!target.inside) return;
    if (entering && site_.handlers) site_.host.FocusEntered();
    if (target.box) {
        const Box box = *target.box;
        site_.Run(BoxHandlerName(box, BoxEvent::GotFocus),
                  [box](platform::ControlHandlers& h) { h.Box_GotFocus(box); });
    } else if (!fromSameControl) {
        site_.Run("UserControl_GotFocus", [](platform::ControlHandlers& h) { h.UserControl_GotFocus(); });
    }
}

void FocusModel::Request(Box box) {
    const FocusPlace target{true, box};
    HWND window = WindowOf(target);
    const unsigned before = moves_;
    if (!losing_ && suspended_ == 0 && !syncPending_ && IsWindowVisible(window) && IsWindowEnabled(window))
        ::SetFocus(window);
    // A window that cannot take the focus (parked, hidden, disabled) still moves the control's.
    // Asked for while a LostFocus handler runs, the request replaces the move in
    // progress even when it names the box being left, which is where the focus still is.
    if (moves_ == before && (losing_ != nullptr || focus_ != target)) MoveTo(target);
}

void FocusModel::WindowGained(FocusPlace place) {
    if (suspended_ != 0 || syncPending_) return;
    MoveTo(place);
}

void FocusModel::WindowLost(HWND next) {
    if (suspended_ != 0 || syncPending_ || site_.Owns(next)) return;
    MoveTo(FocusPlace{});
}

void FocusModel::PostSync() {
    if (syncPending_) return;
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

HWND FocusModel::WindowOf(FocusPlace place) const {
    if (place.box) return site_.BoxOf(*place.box).Window();
    return site_.surface.Window();
}

}  // namespace tarvik::win32::detail
