#pragma once
#include <windows.h>

#include <tarvik/platform/win32/window_site.hpp>

namespace tarvik::win32::detail {

class WindowTextBox;

// The key whose key-down was the last key message the control's windows had, and
// the modifiers read for it; a key-up of that key needs no second read.
struct HeldKey {
    WPARAM key = 0;
    int16_t shift = 0;
    bool read = false;
};

// Key messages (key_messages.cpp): the surface's handlers before the focused box's.
void PreviewKeyDown(WindowSite::Impl& site, WindowTextBox* box, WPARAM w, LPARAM l);
void PreviewChar(WindowSite::Impl& site, WPARAM w, LPARAM l);
void PreviewKeyUp(WindowSite::Impl& site, WindowTextBox* box, WPARAM w, LPARAM l);
// Any other key message, or the focus moving, since the key-down: the next key-up reads the keyboard again.
void ForgetHeldKey(WindowSite::Impl& site) noexcept;

}  // namespace tarvik::win32::detail
