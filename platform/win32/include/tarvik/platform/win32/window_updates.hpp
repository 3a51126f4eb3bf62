#pragma once
// The control's windows mirror its elements: what the control changes (places,
// a box's selection, the labels drawn on the frame) is kept in the elements and
// applied to the real windows once, when the outermost message of the control's
// windows or call from its container returns. The window moves of that moment
// are made as batches.

namespace tarvik::win32 {

// Open while a window message or a container's call runs. Scopes nest (counted
// per thread); the last one to close applies what changed, once.
class UpdateScope {
public:
    UpdateScope() noexcept;
    ~UpdateScope();
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
};

// Whether a scope is open on this thread: what changes now waits for the last one to close.
bool InUpdateScope() noexcept;

// Applies what is pending now, scope or not: before a modal loop, whose painting must show it.
void ApplyWindowUpdates() noexcept;

}  // namespace tarvik::win32
