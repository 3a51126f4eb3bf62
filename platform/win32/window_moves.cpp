// The batch of window moves that waits for the updates to be applied.
#include "platform/win32/window_moves.hpp"

#include <algorithm>
#include <array>

#include "platform/win32/window_updates.hpp"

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

// Plain values: the server is a DLL, and its thread data must need no destructor.
thread_local std::array<WindowMove, kMaxWaiting> waiting;
thread_local size_t waitingCount = 0;

void Move(const WindowMove& m) noexcept { SetWindowPos(m.window, nullptr, m.x, m.y, m.width, m.height, m.flags); }

// One batch for the moves of `parent`'s children; one window moves as it would alone.
void MoveChildrenOf(HWND parent, const WindowMove* moves, size_t count) noexcept {
    int children = 0;
    for (size_t i = 0; i < count; ++i) children += moves[i].parent == parent ? 1 : 0;
    if (children == 1) {
        for (size_t i = 0; i < count; ++i)
            if (moves[i].parent == parent) Move(moves[i]);
        return;
    }
    HDWP batch = BeginDeferWindowPos(children);
    for (size_t i = 0; i < count; ++i) {
        const WindowMove& m = moves[i];
        if (m.parent != parent) continue;
        // A batch that cannot be made or grown moves the rest one by one.
        if (batch != nullptr) batch = DeferWindowPos(batch, m.window, nullptr, m.x, m.y, m.width, m.height, m.flags);
        if (batch == nullptr) Move(m);
    }
    if (batch != nullptr) EndDeferWindowPos(batch);
}

}  // namespace

void PlaceWindow(HWND window, int x, int y, int width, int height, UINT flags) noexcept {
    flags |= kImplied;
    if (!InUpdateScope()) {
        SetWindowPos(window, nullptr, x, y, width, height, flags);
        return;
    }
    const auto end = waiting.begin() + static_cast<std::ptrdiff_t>(waitingCount);
    const auto same = std::find_if(waiting.begin(), end, [window](const WindowMove& m) { return m.window == window; });
    if (same != end) {
        if (!(flags & SWP_NOMOVE)) same->x = x, same->y = y;
        if (!(flags & SWP_NOSIZE)) same->width = width, same->height = height;
        same->flags = (same->flags & flags & kKept) | (flags & ~kKept);
        return;
    }
    if (waitingCount == kMaxWaiting) ApplyWindowMoves();
    waiting[waitingCount++] = WindowMove{window, x, y, width, height, flags, nullptr};
}

void ApplyWindowMoves() noexcept {
    if (waitingCount == 0) return;
    // What the moves send may ask for more: those wait for the next batch.
    std::array<WindowMove, kMaxWaiting> moves;
    size_t count = 0;
    for (size_t i = 0; i < waitingCount; ++i) {
        // A window destroyed since (its control gone) has nothing left to move.
        if (!IsWindow(waiting[i].window)) continue;
        moves[count] = waiting[i];
        moves[count++].parent = GetParent(waiting[i].window);
    }
    waitingCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const HWND parent = moves[i].parent;
        bool done = false;
        for (size_t j = 0; j < i && !done; ++j) done = moves[j].parent == parent;
        if (!done) MoveChildrenOf(parent, moves.data(), count);
    }
}

bool WindowMovesWaiting() noexcept { return waitingCount != 0; }

}  // namespace tarvik::win32
