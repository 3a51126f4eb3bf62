#pragma once
#include <windows.h>

#include <optional>

#include <tarvik/platform/core/focus_machine.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/win32/window_site.hpp>

namespace tarvik::win32::detail {

// Posted to the surface: bring the window focus to where the control's focus is.
inline constexpr UINT kSyncFocusMessage = WM_APP + 0x71;

// Where the control's focus is: outside it, on its surface, or in a box.
struct ControlFocus {
    bool inside = false;
    std::optional<Box> box;
    friend bool operator==(const ControlFocus&, const ControlFocus&) = default;
};

// The control's focus: the core's focus machine, driven by the windows' focus
// messages. A move the control asks for while a LostFocus handler runs replaces
// the move in progress, and the window focus is brought to it once the message
// that started the move is done.
class FocusModel {
public:
    explicit FocusModel(WindowSite::Impl& site) : site_(site) {}
    ControlFocus Place() const noexcept { return focus_; }
    void MoveTo(ControlFocus target);
    // A box asks for the focus (TextBox::SetFocus).
    void Request(Box box);
    // The window focus moved: `gained` is ours, or `lost` went to a window outside.
    void WindowGained(ControlFocus place);
    void WindowLost(HWND next);
    // Focus messages are not the user's while the control moves the window focus itself.
    void Suspend() noexcept { ++suspended_; }
    void Resume() noexcept { --suspended_; }
    void PostSync();
    void Sync();

    // The focus machine's peer: the handlers a move raises, and the host's notices.
    static bool ControlOf(const ControlFocus& place) noexcept { return place.inside; }
    bool TakesFocus(const ControlFocus& place) const noexcept;
    void LostFocus(const ControlFocus& place);
    void GotFocus(const ControlFocus& place);
    void FocusLeft();
    void FocusEntered();
    void MoveReplaced() { PostSync(); }

private:
    HWND WindowOf(ControlFocus place) const;

    WindowSite::Impl& site_;
    ControlFocus focus_;
    platform::core::FocusMachine<ControlFocus, FocusModel> machine_{focus_, *this};
    int suspended_ = 0;
    bool syncPending_ = false;
    unsigned moves_ = 0;  // counts the moves, so a request sees whether its window message moved the focus
};

}  // namespace tarvik::win32::detail
