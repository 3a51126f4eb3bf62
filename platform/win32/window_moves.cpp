// The batch of window moves that waits for the updates to be applied.
#include "window_moves.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>

#include <tarvik/platform/core/update_rounds.hpp>
#include "window_shifts.hpp"

namespace tarvik::win32 {
namespace {

struct WindowMove {
    HWND window;
    int x, y, width, height;
    UINT flags;
    HWND parent;  // found as the batch is made: a window may change parents while it waits
};

constexpr UINT kImplied = SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT kKept = SWP_NOMOVE | SWP_NOSIZE;

// A control has five windows; more moves than this wait in more than one batch.
constexpr size_t kMaxWaiting = 16;

struct WaitingMoves {
    std::array<WindowMove, kMaxWaiting> moves;
    size_t count = 0;
};

// Made when a move first waits and freed once the moves are made, so that the
// thread keeps one pointer: the server is a DLL, its thread data must need no
// destructor, and each thread-local object of its own stays behind when it is unloaded.
thread_local WaitingMoves* waiting = nullptr;

void Move(const WindowMove& m) noexcept { SetWindowPos(m.window, nullptr, m.x, m.y, m.width, m.height, m.flags); }

// The moves of `parent`'s children that only shift it, all by one offset, are
// made with SWP_NOREDRAW and their pixels copied afterwards; otherwise none is.
size_t TakeShifts(HWND parent, WindowMove* moves, size_t count, WindowShift* shifts) noexcept {
    size_t shifted = 0;
    for (size_t i = 0; i < count; ++i) {
        const WindowMove& m = moves[i];
        if (m.parent != parent) continue;
        WindowShift shift{};
        if (!IsCopyableShift(m.window, parent, m.x, m.y, m.width, m.height, m.flags, shift)) continue;
        const WindowShift& first = shifts[0];
        if (shifted > 0 && (shift.to.left - shift.from.left != first.to.left - first.from.left ||
                            shift.to.top - shift.from.top != first.to.top - first.from.top))
            return 0;
        shifts[shifted++] = shift;
    }
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = 0; j < shifted; ++j)
            if (moves[i].parent == parent && moves[i].window == shifts[j].window) moves[i].flags |= SWP_NOREDRAW;
    }
    return shifted;
}

// One batch for the moves of `parent`'s children; one window moves as it would alone.
void MoveInBatch(HWND parent, const WindowMove* moves, size_t count) noexcept {
    int children = 0;
    for (size_t i = 0; i < count; ++i) children += moves[i].parent == parent ? 1 : 0;
    if (children == 1) {
        for (size_t i = 0; i < count; ++i)
            if (moves[i].parent == parent) Move(moves[i]);
        return;
    }
    HDWP batch = BeginDeferWindowPos(children);
    for (size_t i = 0; i < count && batch != nullptr; ++i) {
        const WindowMove& m = moves[i];
        if (m.parent == parent) batch = DeferWindowPos(batch, m.window, nullptr, m.x, m.y, m.width, m.height, m.flags);
    }
    if (batch != nullptr) {
        EndDeferWindowPos(batch);
        return;
    }
    // The system could not make or grow the batch and dropped it, moves and all: each window moves alone.
    for (size_t i = 0; i < count; ++i)
        if (moves[i].parent == parent) Move(moves[i]);
}

void MoveChildrenOf(HWND parent, WindowMove* moves, size_t count) noexcept {
    std::array<WindowShift, kMaxWaiting> shifts{};
    const size_t shifted = TakeShifts(parent, moves, count, shifts.data());
    MoveInBatch(parent, moves, count);
    CopyShiftedPixels(parent, shifts.data(), shifted);
}

}  // namespace

void PlaceWindow(HWND window, int x, int y, int width, int height, UINT flags) noexcept {
    flags |= kImplied;
    const bool deferred = platform::core::InUpdateScope();
    if (deferred && waiting == nullptr) waiting = new (std::nothrow) WaitingMoves;
    if (!deferred || waiting == nullptr) {
        SetWindowPos(window, nullptr, x, y, width, height, flags);
        return;
    }
    const auto begin = waiting->moves.begin(), end = begin + static_cast<std::ptrdiff_t>(waiting->count);
    const auto same = std::find_if(begin, end, [window](const WindowMove& m) { return m.window == window; });
    if (same != end) {
        if (!(flags & SWP_NOMOVE)) same->x = x, same->y = y;
        if (!(flags & SWP_NOSIZE)) same->width = width, same->height = height;
        same->flags = (same->flags & flags & kKept) | (flags & ~kKept);
        return;
    }
    if (waiting->count == kMaxWaiting) {
        ApplyWindowMoves();
        PlaceWindow(window, x, y, width, height, flags);
        return;
    }
    waiting->moves[waiting->count++] = WindowMove{window, x, y, width, height, flags, nullptr};
    platform::core::AtRoundEnd(&ApplyWindowMoves);  // made when this round of updates ends
}

void ApplyWindowMoves() noexcept {
    // What the moves send may ask for more: those wait for the next batch.
    const std::unique_ptr<WaitingMoves> batch(std::exchange(waiting, nullptr));
    if (!batch) return;
    WindowMove* const moves = batch->moves.data();
    size_t count = 0;
    for (size_t i = 0; i < batch->count; ++i) {
        // A window destroyed since (its control gone) has nothing left to move.
        if (!IsWindow(moves[i].window)) continue;
        moves[count] = moves[i];
        moves[count++].parent = GetParent(moves[i].window);
    }
    for (size_t i = 0; i < count; ++i) {
        const HWND parent = moves[i].parent;
        bool done = false;
        for (size_t j = 0; j < i && !done; ++j) done = moves[j].parent == parent;
        if (!done) MoveChildrenOf(parent, moves, count);
    }
}

}  // namespace tarvik::win32
