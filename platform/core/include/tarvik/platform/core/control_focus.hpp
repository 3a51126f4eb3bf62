#pragma once
// The focus of a control whose constituents are views (windows, widgets): the
// focus machine over where the control's focus is, the handlers a move raises,
// and what a box's own request does. Moving the views' focus is the back-end's.
#include <optional>

#include <tarvik/platform/core/focus_machine.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

// Where the control's focus is: outside it, on its surface, or in a box.
struct ControlFocus {
    bool inside = false;
    std::optional<Box> box;
    friend bool operator==(const ControlFocus&, const ControlFocus&) = default;
};

// The base of a back-end's focus model `View`, the focus machine's peer. `Site` has
// `handlers` (its HandlerRunner) and `AcceptsKeys(std::optional<Box>)`. `View` gives
//   void FocusView(const ControlFocus&)  the view of a place takes the window system's
//                                         focus, if it can now; its focus notice moves ours
//   void MoveReplaced()                   a move asked for in a LostFocus handler took over
// and may hide FocusLeft and FocusEntered (the host's notices; none here).
template <class View, class Site>
class ViewFocus {
public:
    explicit ViewFocus(Site& site) noexcept : site_(site) {}
    ViewFocus(const ViewFocus&) = delete;
    ViewFocus& operator=(const ViewFocus&) = delete;

    ControlFocus Place() const noexcept { return focus_; }
    void MoveTo(ControlFocus target) {
        ++moves_;
        machine_.MoveTo(target);
    }
    // A box asks for the focus (TextBox::SetFocus). A view that cannot take the window
    // system's focus (hidden, parked, in an inactive window) still moves the control's.
    // Asked for while a LostFocus handler runs, the request replaces the move in
    // progress even when it names the box being left, which is where the focus still is.
    void Request(Box box) {
        const ControlFocus target{true, box};
        const unsigned before = moves_;
        if (!machine_.Losing()) static_cast<View&>(*this).FocusView(target);
        if (moves_ == before && (machine_.Losing() || focus_ != target)) MoveTo(target);
    }

    // The focus machine's peer. Which places take the focus is decided as the window
    // system decides for the views: an enabled box in an enabled frame and surface.
    static bool ControlOf(const ControlFocus& place) noexcept { return place.inside; }
    bool TakesFocus(const ControlFocus& place) const noexcept { return site_.AcceptsKeys(place.box); }
    void LostFocus(const ControlFocus& place) { RunLostFocus(site_.handlers, place.box); }
    void GotFocus(const ControlFocus& place) { RunGotFocus(site_.handlers, place.box); }
    void FocusLeft() {}
    void FocusEntered() {}

protected:
    ~ViewFocus() = default;

    Site& site_;
    ControlFocus focus_;

private:
    FocusMachine<ControlFocus, View> machine_{focus_, static_cast<View&>(*this)};
    unsigned moves_ = 0;  // counts the moves, so a request sees whether the view's focus moved ours
};

}  // namespace tarvik::platform::core
