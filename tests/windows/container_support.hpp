#pragma once
// What the test containers share: message boxes noted and closed as they appear,
// the message queue run dry, and the EDIT boxes of a window.
#include <windows.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "server/win32/wide_text.hpp"

namespace tarvik::wintest {

namespace detail {

inline HHOOK& MessageBoxHook() noexcept {
    static HHOOK hook = nullptr;
    return hook;
}

inline LRESULT CALLBACK MessageBoxWatcher(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(w);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (lstrcmpW(name, L"#32770") == 0) {
            wchar_t text[512] = {};
            GetDlgItemTextW(window, 0xFFFF, text, 512);
            std::fprintf(stderr, "  MsgBox \"%s\"\n", win32::Narrowed(std::wstring_view(text)).c_str());
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(MessageBoxHook(), code, w, l);
}

inline BOOL CALLBACK CollectEdit(HWND window, LPARAM into) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpiW(name, L"Edit") == 0) reinterpret_cast<std::vector<HWND>*>(into)->push_back(window);
    return TRUE;
}

}  // namespace detail

// From now on each message box of this thread is noted on standard error and
// closed with OK: a run never waits on one.
inline void WatchMessageBoxes() {
    detail::MessageBoxHook() = SetWindowsHookExW(WH_CBT, detail::MessageBoxWatcher, nullptr, GetCurrentThreadId());
}

inline void StopWatchingMessageBoxes() { UnhookWindowsHookEx(detail::MessageBoxHook()); }

inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

inline std::vector<HWND> Edits(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(parent, detail::CollectEdit, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace tarvik::wintest
