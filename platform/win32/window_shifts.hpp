#pragma once
// A child window that only shifts inside one of the framework's windows moves
// without the system redrawing anything: its pixels are copied in its parent, and
// the parent's part it uncovers is invalidated. The system's own copy of a moved
// child's bits takes a cached device context of the child's that its next move
// discards again (under Wine, three requests to its server each time).

#include <windows.h>

#include <cstddef>

namespace tarvik::win32 {

struct WindowShift {
    HWND window;
    RECT from, to;  // in the parent's client coordinates
};

// Whether a move of `window` to (x, y, width, height) with `flags` is a shift that
// can be copied; if so, `shift` holds where it is and where it goes.
bool IsCopyableShift(HWND window, HWND parent, int x, int y, int width, int height, UINT flags,
                     WindowShift& shift) noexcept;

// Copies the pixels of windows that have shifted (all by one offset) in their parent,
// and invalidates what they uncovered there; each must have moved with SWP_NOREDRAW.
void CopyShiftedPixels(HWND parent, WindowShift* shifts, size_t count) noexcept;

}  // namespace tarvik::win32
