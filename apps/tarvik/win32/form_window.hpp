#pragma once
// The container's form: a top-level window that the controls are placed on, one
// under the other, with a neutral button that takes the focus when it leaves
// every control; the pump that lets the windows work until they are idle; and
// the watch on the thread's windows that sees message boxes and the server's
// forms open and answers them with their default button.
#include <windows.h>

#include <functional>
#include <string>

namespace tarvik::host::win32 {

class FormWindow {
public:
    FormWindow();
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND Window() const noexcept { return window_; }
    HWND Neutral() const noexcept { return neutral_; }
    // The place of the next control of this size, in the form's client area.
    RECT NextPlace(SIZE pixels);

private:
    HWND window_ = nullptr;
    HWND neutral_ = nullptr;
    int nextTop_ = 8;
};

// Dispatches every message the thread has until none is left.
void PumpUntilIdle();

// What the watch reports, in pixels of the screen.
struct DialogEvents {
    std::function<void(const std::string& text)> messageBox;
    std::function<void(const std::string& name, const RECT& bounds)> formShown;
    std::function<void(const std::string& name)> formClosed;
};

// Watches the windows of this thread while it lives (one at a time).
class DialogWatch {
public:
    explicit DialogWatch(DialogEvents events);
    ~DialogWatch();
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l);
    void Activated(HWND window);
    void Destroyed(HWND window);

    DialogEvents events_;
    HHOOK hook_ = nullptr;
    HWND form_ = nullptr;  // the server's form being shown
    std::string formName_;
};

}  // namespace tarvik::host::win32
