#pragma once
// What the test containers share: message boxes noted and closed as they appear,
// the message queue run dry, a frame window, the EDIT boxes of a window, the
// thread's windows counted and its error description.
#include <windows.h>
#include <ocidl.h>
#include <ole2.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/wide_text.hpp>
#include "check.hpp"

namespace tarvik::wintest {

namespace detail {

inline HHOOK& MessageBoxHook() noexcept {
    static HHOOK hook = nullptr;
    return hook;
}

using MessageBoxNote = void (*)(const std::string& text);

inline void NoteOnStandardError(const std::string& text) { std::fprintf(stderr, "  MsgBox \"%s\"\n", text.c_str()); }

inline MessageBoxNote& MessageBoxNoter() noexcept {
    static MessageBoxNote note = NoteOnStandardError;
    return note;
}

inline LRESULT CALLBACK MessageBoxWatcher(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(w);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (lstrcmpW(name, L"#32770") == 0) {
            wchar_t text[512] = {};
            GetDlgItemTextW(window, 0xFFFF, text, 512);
            MessageBoxNoter()(com::Narrowed(std::wstring_view(text)));
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(MessageBoxHook(), code, w, l);
}

inline BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

inline BOOL CALLBACK CountTopLevel(HWND window, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    EnumChildWindows(window, CountChild, count);
    return TRUE;
}

inline BOOL CALLBACK CollectEdit(HWND window, LPARAM into) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpiW(name, L"Edit") == 0) reinterpret_cast<std::vector<HWND>*>(into)->push_back(window);
    return TRUE;
}

}  // namespace detail

// From now on each message box of this thread is noted (on standard error unless
// `note` says otherwise) and closed with OK: a run never waits on one.
inline void WatchMessageBoxes(detail::MessageBoxNote note = detail::NoteOnStandardError) {
    detail::MessageBoxNoter() = note;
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

// A new control, neither placed nor loaded, asked for as `iid`; null (and a failed
// check) when the server gives none.
template <class Interface>
com::ComPtr<Interface> NewControl(REFIID iid) {
    CLSID tarvik{};
    EXPECT_OK(CLSIDFromProgID(L"Tarvikon.Tarvik", &tarvik));
    com::ComPtr<Interface> control;
    EXPECT_OK(CoCreateInstance(tarvik, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(control.Out())));
    return control;
}

inline com::ComPtr<IUnknown> NewControl() { return NewControl<IUnknown>(IID_IUnknown); }

// A new control on `site`, made new and active in place at `place` in `window`;
// null when the server gives none.
inline com::ComPtr<IUnknown> PlaceNewControl(IOleClientSite* site, HWND window, const RECT& place) {
    com::ComPtr<IUnknown> control = NewControl();
    if (!control) return control;
    auto object = control.As<IOleObject>(IID_IOleObject);
    object->SetClientSite(site);
    control.As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew();
    EXPECT_OK(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, window, &place));
    return control;
}

// A visible top-level window of a class of its own, for a container to place controls in.
inline HWND NewFrameWindow(const wchar_t* className, const wchar_t* title, int x, int y, int width, int height) {
    WNDCLASSW frame{};
    frame.lpfnWndProc = DefWindowProcW;
    frame.hInstance = GetModuleHandleW(nullptr);
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame.lpszClassName = className;
    RegisterClassW(&frame);
    return CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                           frame.hInstance, nullptr);
}

// The run of a container that places controls in one frame window: OLE up, the
// frame in `frame` and message boxes watched while `checks` run. Gives the exit code.
template <class Checks>
int RunInFrame(const wchar_t* className, const wchar_t* title, HWND& frame, Checks&& checks) {
    if (FAILED(OleInitialize(nullptr))) return 2;
    frame = NewFrameWindow(className, title, 20, 20, 400, 200);
    if (frame == nullptr) return 2;
    WatchMessageBoxes();
    checks();
    StopWatchingMessageBoxes();
    DestroyWindow(frame);
    OleUninitialize();
    return Verdict();
}

// The windows of this thread, top-level and child, hidden ones too.
inline long ThreadWindows() {
    long count = 0;
    EnumThreadWindows(GetCurrentThreadId(), detail::CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

// The description of the thread's error information, "" when there is none.
inline std::string ErrorDescription() {
    com::ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Out()) != S_OK || !info) return "";
    com::Bstr text;
    info->GetDescription(text.Out());
    return com::Narrowed(text.Get());
}

inline std::vector<HWND> Edits(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(parent, detail::CollectEdit, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace tarvik::wintest
