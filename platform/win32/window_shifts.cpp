// Shifted child windows: their pixels copied in the parent rather than by the system.
#include "window_shifts.hpp"

#include <algorithm>

#include "window_classes.hpp"

namespace tarvik::win32 {

bool IsCopyableShift(HWND window, HWND parent, int x, int y, int width, int height, UINT flags,
                     WindowShift& shift) noexcept {
    constexpr UINT kOthers = SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED;
    if ((flags & (SWP_NOMOVE | kOthers)) != 0 || parent == nullptr || !detail::IsFrameWindow(parent)) return false;
    if (!IsWindowVisible(window)) return false;
    RECT from{};
    if (!GetWindowRect(window, &from)) return false;
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&from), 2);
    if (!(flags & SWP_NOSIZE) && (from.right - from.left != width || from.bottom - from.top != height)) return false;
    if (from.left == x && from.top == y) return false;
    shift = WindowShift{window, from, RECT{x, y, x + (from.right - from.left), y + (from.bottom - from.top)}};
    return true;
}

void CopyShiftedPixels(HWND parent, WindowShift* shifts, size_t count) noexcept {
    if (count == 0) return;
    const int dx = shifts[0].to.left - shifts[0].from.left, dy = shifts[0].to.top - shifts[0].from.top;
    // Each copy reads where its window was before the next one writes there: the one
    // furthest along the shift goes first.
    std::sort(shifts, shifts + count, [dx, dy](const WindowShift& a, const WindowShift& b) {
        const long along =
            static_cast<long>(a.from.left - b.from.left) * dx + static_cast<long>(a.from.top - b.from.top) * dy;
        return along > 0;
    });
    HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
    HRGN part = CreateRectRgn(0, 0, 0, 0);
    // Without DCX_CLIPCHILDREN, as the children's pixels are what moves; a context like
    // this is not discarded when the parent's children move.
    HDC dc = uncovered && part ? GetDCEx(parent, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS) : nullptr;
    bool copied = dc != nullptr;
    for (size_t i = 0; i < count && copied; ++i) {
        RECT both{};
        UnionRect(&both, &shifts[i].from, &shifts[i].to);
        // What could not be copied (outside the context's visible region) is in `part` too.
        copied = ScrollDC(dc, dx, dy, &both, &both, part, nullptr) && CombineRgn(uncovered, uncovered, part, RGN_OR);
    }
    if (dc) ReleaseDC(parent, dc);
    if (copied) {
        RedrawWindow(parent, nullptr, uncovered, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
    } else {
        // Redrawn as the system would have had it: the places left and taken, children and all.
        for (size_t i = 0; i < count; ++i) {
            RECT both{};
            UnionRect(&both, &shifts[i].from, &shifts[i].to);
            RedrawWindow(parent, &both, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }
    if (uncovered) DeleteObject(uncovered);
    if (part) DeleteObject(part);
}

}  // namespace tarvik::win32
