#pragma once
#include <windows.h>

#include <optional>

#include <tarvik/platform/win32/window_site.hpp>

namespace tarvik::win32::detail {

class WindowTextBox;

// Accessibility (accessibility.cpp): WM_GETOBJECT's answer for the surface and a
// box, none when the system's own will do; the boxes' z-order as on screen.
std::optional<LRESULT> SurfaceAccessibleObject(WindowSite::Impl& site, WPARAM w, LPARAM l);
std::optional<LRESULT> BoxAccessibleObject(const WindowTextBox& box, WPARAM w, LPARAM l);
void ApplyReadingOrder(WindowSite::Impl& site) noexcept;

}  // namespace tarvik::win32::detail
