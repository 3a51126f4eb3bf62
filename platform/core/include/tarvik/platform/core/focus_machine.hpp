#pragma once
// The focus machine: a move raises LostFocus of what it leaves and GotFocus of
// what it enters. A move asked for while a LostFocus handler runs takes over:
// the move in progress stops there, and the new one raises only the GotFocus of
// its target. A place that takes no focus (a disabled constituent, as a window
// system refuses one) is no target: a move into it does not happen.
#include <optional>
#include <string_view>
#include <utility>

#include <tarvik/platform/core/handler_names.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

// The LostFocus and GotFocus handlers of a box, or of the surface when there is
// none; `run(handlerName, call)` runs one behind the back-end's barrier.
template <class Run>
void RunLostFocus(Run&& run, std::optional<Box> box) {
    if (box) {
        run(BoxHandlerName(*box, BoxEvent::LostFocus), [box](ControlHandlers& h) { h.Box_LostFocus(*box); });
    } else {
        run(std::string_view("UserControl_LostFocus"), [](ControlHandlers& h) { h.UserControl_LostFocus(); });
    }
}
template <class Run>
void RunGotFocus(Run&& run, std::optional<Box> box) {
    if (box) {
        run(BoxHandlerName(*box, BoxEvent::GotFocus), [box](ControlHandlers& h) { h.Box_GotFocus(*box); });
    } else {
        run(std::string_view("UserControl_GotFocus"), [](ControlHandlers& h) { h.UserControl_GotFocus(); });
    }
}

// A focus move in progress, while the handler of what it leaves runs.
struct FocusMove {
    bool replaced = false;
};

// `Place` has a member `std::optional<Box> box` (none: the surface) and is
// default-constructed outside every control. `Peer` gives:
//   static auto ControlOf(const Place&)  the control a place is in, false-like outside
//   bool TakesFocus(const Place&)        whether a place inside a control can take the focus now
//   void LostFocus(const Place&)         raises the box's or the surface's LostFocus
//   void GotFocus(const Place&)          raises the box's or the surface's GotFocus
//   void FocusLeft()                     the focus has left the control it was in
//   void FocusEntered()                  the focus enters a control, before its GotFocus
//   void MoveReplaced()                  a move asked for in a LostFocus handler took over
// The place itself is the back-end's: the machine moves it.
template <class Place, class Peer>
class FocusMachine {
public:
    FocusMachine(Place& focus, Peer& peer) noexcept : focus_(focus), peer_(peer) {}
    FocusMachine(const FocusMachine&) = delete;
    FocusMachine& operator=(const FocusMachine&) = delete;

    // Whether a LostFocus handler of a move runs now.
    bool Losing() const noexcept { return losing_ != nullptr; }

    void MoveTo(Place target) {
        if (!Peer::ControlOf(target)) target.box.reset();
        else if (!peer_.TakesFocus(target)) return;
        if (losing_) {
            ReplaceMove(target);
            return;
        }
        if (Same(focus_, target)) return;
        const Place from = focus_;
        FocusMove move;
        if (Peer::ControlOf(from) && from.box) {
            if (Lose(from, move)) return;
        }
        const bool sameControl = Peer::ControlOf(from) == Peer::ControlOf(target);
        if (Peer::ControlOf(from) && !sameControl) {
            Place surface = from;
            surface.box.reset();
            focus_ = surface;
            if (Lose(surface, move)) return;
            focus_ = Place{};
            peer_.FocusLeft();
        }
        Enter(target, sameControl);
    }

private:
    // Marks the move whose LostFocus handler runs, for as long as it runs.
    struct LosingScope {
        LosingScope(FocusMove*& slot, FocusMove& move) noexcept : slot(slot), outer(std::exchange(slot, &move)) {}
        ~LosingScope() { slot = outer; }
        LosingScope(const LosingScope&) = delete;
        LosingScope& operator=(const LosingScope&) = delete;
        FocusMove*& slot;
        FocusMove* outer;
    };

    static bool Same(const Place& a, const Place& b) noexcept {
        return Peer::ControlOf(a) == Peer::ControlOf(b) && (!Peer::ControlOf(a) || a.box == b.box);
    }

    // Returns whether a move asked for by the handler replaced this one.
    bool Lose(const Place& from, FocusMove& move) {
        const LosingScope losing(losing_, move);
        peer_.LostFocus(from);
        return move.replaced;
    }

    void Enter(const Place& target, bool fromSameControl) {
        const bool entering = Peer::ControlOf(target) && Peer::ControlOf(target) != Peer::ControlOf(focus_);
        focus_ = target;
        if (!Peer::ControlOf(target)) return;
        if (entering) peer_.FocusEntered();
        if (target.box || !fromSameControl) peer_.GotFocus(target);
    }

    void ReplaceMove(const Place& target) {
        losing_->replaced = true;
        // Later requests in the same handler are ordinary moves from the new place.
        losing_ = nullptr;
        Enter(target, false);
        peer_.MoveReplaced();
    }

    Place& focus_;
    Peer& peer_;
    FocusMove* losing_ = nullptr;  // the move whose LostFocus handler is running
};

}  // namespace tarvik::platform::core
