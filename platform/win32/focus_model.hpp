#pragma once
#include <windows.h>

#include <tarvik/platform/core/control_focus.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/win32/window_site.hpp>

namespace tarvik::win32::detail {

// Posted to the surface: bring the window focus to where the control's focus is.
inline constexpr UINT kSyncFocusMessage = WM_APP + 0x71;

using platform::core::ControlFocus;

// The control's focus: the core's focus machine, driven by the windows' focus
// messages. A move the control asks for while a LostFocus handler runs replaces
// the move in progress, and the window focus is brought to it once the message
// that started the move is done.
class FocusModel : public platform::core::ViewFocus<FocusModel, WindowSite::Impl> {
public:
    explicit FocusModel(WindowSite::Impl& site) noexcept : ViewFocus(site) {}
    // The window focus moved: `gained` is ours, or `lost` went to a window outside.
    void WindowGained(ControlFocus place);
    void WindowLost(HWND next);
    // Focus messages are not the user's while the control moves the window focus itself.
    void Suspend() noexcept { ++suspended_; }
    void Resume() noexcept { --suspended_; }
    void PostSync();
    void Sync();

    // What the core's focus asks of the windows, and the host's notices.
    void FocusView(const ControlFocus& place);
    void FocusLeft();
    void FocusEntered();
    void MoveReplaced() { PostSync(); }

private:
    HWND WindowOf(ControlFocus place) const;

    int suspended_ = 0;
    bool syncPending_ = false;
};

}  // namespace tarvik::win32::detail
