#pragma once
#include <windows.h>

#include <tarvik/platform/win32/window_site.hpp>

namespace tarvik::win32::detail {

class WindowTextBox;

// Key messages (key_messages.cpp): the surface's handlers before the focused box's.
void PreviewKeyDown(WindowSite::Impl& site, WindowTextBox* box, WPARAM w, LPARAM l);
void PreviewChar(WindowSite::Impl& site, WPARAM w, LPARAM l);
void PreviewKeyUp(WindowSite::Impl& site, WindowTextBox* box, WPARAM w, LPARAM l);

}  // namespace tarvik::win32::detail
