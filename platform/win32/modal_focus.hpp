#pragma once
// Modal boxes and the focus: where the window focus goes back to when one closes.
#include <windows.h>

namespace tarvik::win32::detail {

// Posted to a surface when a modal box closes: the window focus back to the window (WPARAM) it left.
inline constexpr UINT kRestoreFocusMessage = WM_APP + 0x72;

void RestoreFocus(HWND window) noexcept;
// Whether the window focus leaving `window` for `next` goes to a modal box: one of the
// framework's, or any other whose owner, the top-level window of `window`, it disabled.
bool IsModalBoxFocus(HWND window, HWND next) noexcept;
bool IsSurfaceWindow(HWND window) noexcept;

}  // namespace tarvik::win32::detail
