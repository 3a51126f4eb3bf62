#pragma once
// The control's window moves: those made while an update scope is open wait, and
// are applied together when the updates are, one batch for each parent window,
// so that the system repositions siblings in one pass.

#include <windows.h>

namespace tarvik::win32 {

// SetWindowPos without a z-order (SWP_NOZORDER and SWP_NOACTIVATE are implied).
// Inside an update scope the move waits for the batch; outside any, it is made at
// once. A second move of a window that waits replaces what it sets of the first.
void PlaceWindow(HWND window, int x, int y, int width, int height, UINT flags) noexcept;

// Makes the moves that wait, in the order they were asked for, grouped by parent.
void ApplyWindowMoves() noexcept;

}  // namespace tarvik::win32
