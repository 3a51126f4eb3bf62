// Modal boxes and the focus: the window focus going to a message box or a form
// and coming back is no move of any control's focus on the form, whichever
// control (or the container) showed it. The box's owner is disabled while it is
// up; when the outermost box of the framework's closes, the window focus goes
// back to the window that had it.
#include "modal_focus.hpp"

#include "focus_model.hpp"

namespace tarvik::win32 {
namespace {

struct ModalState {
    int depth = 0;
    HWND focus = nullptr;  // where the window focus was when the outermost box came up
};

// The framework's windows live on the thread of the container's apartment.
ModalState& Modal() noexcept {
    static thread_local ModalState state;
    return state;
}

}  // namespace

ModalBoxScope::ModalBoxScope(HWND notify) noexcept : notify_(notify) {
    if (Modal().depth++ == 0) Modal().focus = GetFocus();
}

ModalBoxScope::~ModalBoxScope() {
    if (--Modal().depth != 0) return;
    HWND focus = std::exchange(Modal().focus, nullptr);
    // Posted: the box may have been shown from a focus message still being handled.
    if (focus == nullptr || notify_ == nullptr ||
        !PostMessageW(notify_, detail::kRestoreFocusMessage, reinterpret_cast<WPARAM>(focus), 0))
        detail::RestoreFocus(focus);
}

bool ModalBoxUp() noexcept { return Modal().depth > 0; }

}  // namespace tarvik::win32

namespace tarvik::win32::detail {

// A control's window goes back to its control's own focus, which the box did not move.
void RestoreFocus(HWND window) noexcept {
    if (window == nullptr || !IsWindow(window) || GetFocus() == window) return;
    for (HWND w = window; w != nullptr; w = GetParent(w)) {
        if (IsSurfaceWindow(w)) {
            SendMessageW(w, kSyncFocusMessage, 0, 0);
            return;
        }
    }
    if (IsWindowVisible(window) && IsWindowEnabled(window)) ::SetFocus(window);
}

bool IsModalBoxFocus(HWND window, HWND next) noexcept {
    if (ModalBoxUp()) return true;
    if (next == nullptr) return false;
    HWND root = GetAncestor(window, GA_ROOT);
    return root != nullptr && GetAncestor(next, GA_ROOT) != root && !IsWindowEnabled(root);
}

}  // namespace tarvik::win32::detail
