#pragma once
// The window messages that two groups of windows see while the census is on: the
// control's windows (its surface and everything under it) and the bare EDIT. A
// thread's hooks see both the messages sent (WH_CALLWNDPROC) and the posted ones
// as they are taken from the queue (WH_GETMESSAGE); the hooks slow every message,
// so they are set only for the counting pass, never while the keystrokes are timed.
#include <windows.h>

#include <cstdint>

namespace tarvik::winbench {

struct MessageCounts {
    int64_t all = 0;
    int64_t windowMoves = 0;  // WM_WINDOWPOSCHANGING: a SetWindowPos or MoveWindow that reached a window
    int64_t selections = 0;   // EM_SETSEL
    int64_t paints = 0;       // WM_PAINT
    int64_t erasures = 0;     // WM_ERASEBKGND
    int64_t texts = 0;        // WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH
};

class MessageCensus {
public:
    MessageCensus(HWND control, HWND edit);
    ~MessageCensus();
    MessageCensus(const MessageCensus&) = delete;
    MessageCensus& operator=(const MessageCensus&) = delete;

    // The hooks stay set; only what arrives while counting is on is counted.
    void Counting(bool on) noexcept { on_ = on; }
    const MessageCounts& Control() const noexcept { return control_; }
    const MessageCounts& Edit() const noexcept { return edit_; }

private:
    static LRESULT CALLBACK Sent(int code, WPARAM w, LPARAM l);
    static LRESULT CALLBACK Taken(int code, WPARAM w, LPARAM l);
    void Note(HWND window, UINT message);

    HWND controlWindow_;
    HWND editWindow_;
    MessageCounts control_;
    MessageCounts edit_;
    bool on_ = false;
    HHOOK sent_ = nullptr;
    HHOOK taken_ = nullptr;
};

}  // namespace tarvik::winbench
