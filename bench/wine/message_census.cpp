#include "message_census.hpp"

namespace tarvik::winbench {

namespace {

MessageCensus* counting = nullptr;

void Add(MessageCounts& counts, UINT message) {
    ++counts.all;
    switch (message) {
    case WM_WINDOWPOSCHANGING: ++counts.windowMoves; break;
    case EM_SETSEL: ++counts.selections; break;
    case WM_PAINT: ++counts.paints; break;
    case WM_ERASEBKGND: ++counts.erasures; break;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: ++counts.texts; break;
    default: break;
    }
}

}  // namespace

MessageCensus::MessageCensus(HWND control, HWND edit) : controlWindow_(control), editWindow_(edit) {
    counting = this;
    const DWORD thread = GetCurrentThreadId();
    sent_ = SetWindowsHookExW(WH_CALLWNDPROC, Sent, nullptr, thread);
    taken_ = SetWindowsHookExW(WH_GETMESSAGE, Taken, nullptr, thread);
}

MessageCensus::~MessageCensus() {
    if (sent_) UnhookWindowsHookEx(sent_);
    if (taken_) UnhookWindowsHookEx(taken_);
    counting = nullptr;
}

LRESULT CALLBACK MessageCensus::Sent(int code, WPARAM w, LPARAM l) {
    if (code == HC_ACTION && counting != nullptr) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(l);
        counting->Note(sent->hwnd, sent->message);
    }
    return CallNextHookEx(nullptr, code, w, l);
}

LRESULT CALLBACK MessageCensus::Taken(int code, WPARAM w, LPARAM l) {
    // A peek that leaves the message in the queue would count it twice.
    if (code == HC_ACTION && w == PM_REMOVE && counting != nullptr) {
        const auto* taken = reinterpret_cast<const MSG*>(l);
        counting->Note(taken->hwnd, taken->message);
    }
    return CallNextHookEx(nullptr, code, w, l);
}

void MessageCensus::Note(HWND window, UINT message) {
    if (!on_ || window == nullptr) return;
    if (window == editWindow_) Add(edit_, message);
    else if (window == controlWindow_ || IsChild(controlWindow_, window)) Add(control_, message);
}

}  // namespace tarvik::winbench
