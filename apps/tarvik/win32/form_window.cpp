#include "form_window.hpp"

#include <tarvik/com/wide_text.hpp>

namespace tarvik::host::win32 {

using tarvik::com::Narrowed;

namespace {

constexpr const wchar_t* kFormClass = L"TarvikScriptForm";
// The class of the server's own forms, and of the system's message boxes.
constexpr const wchar_t* kServerFormClass = L"TarvikForm";
constexpr const wchar_t* kMessageBoxClass = L"#32770";
constexpr int kMessageTextId = 0xFFFF;

// Set for the lifetime of a DialogWatch and null otherwise. The hook is limited to the installing
// thread and runs on it, so no lock is needed.
DialogWatch* watching = nullptr;

std::string ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return Narrowed(std::wstring_view(name));
}

std::string TextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    // The length asked for beforehand may be larger than the text, so the string is cut to the
    // count actually copied, or to nothing on failure.
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return Narrowed(text);
}

// The low four bits of a button's style hold its kind, so they are compared as a whole. FALSE ends
// the enumeration at the first match; with no match the caller's handle stays null.
BOOL CALLBACK FindDefaultButton(HWND child, LPARAM into) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (lstrcmpiW(name, L"Button") == 0 && (GetWindowLongW(child, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) {
        *reinterpret_cast<HWND*>(into) = child;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

FormWindow::FormWindow() {
    WNDCLASSW form{};
    form.lpfnWndProc = DefWindowProcW;
    form.hInstance = GetModuleHandleW(nullptr);
    // Windows expects a system colour plus one here, so that colour zero differs from having no
    // brush.
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    form.lpszClassName = kFormClass;
    RegisterClassW(&form);
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"tarvik run", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                              0, 640, 480, nullptr, nullptr, form.hInstance, nullptr);
    neutral_ = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 540, 400, 80, 24, window_,
                               nullptr, form.hInstance, nullptr);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(neutral_);
    PumpUntilIdle();
}

FormWindow::~FormWindow() {
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    // The neutral button is a child and is destroyed along with it.
    if (window_) DestroyWindow(window_);
    UnregisterClassW(kFormClass, GetModuleHandleW(nullptr));
}

// Controls are stacked with a gap of 8 pixels: a first one of 100 by 20 gets left 8, top 8, right
// 108, bottom 28, and the next starts at 36.
RECT FormWindow::NextPlace(SIZE pixels) {
    const RECT place{8, nextTop_, 8 + pixels.cx, nextTop_ + pixels.cy};
    nextTop_ += pixels.cy + 8;
    return place;
}

void PumpUntilIdle() {
    // Some work posts more work (a focus brought back once a message is done): go
    // on until a round finds nothing, and once more after yielding the processor.
    for (int quiet = 0; quiet < 2;) {
        MSG msg;
        bool any = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            any = true;
            // TranslateMessage is not called, so a posted WM_KEYDOWN produces no WM_CHAR here; a
            // sender that wants a character has to post it.
            DispatchMessageW(&msg);
        }
        if (any) {
            quiet = 0;
        } else {
            ++quiet;
            Sleep(0);
        }
    }
}

DialogWatch::DialogWatch(DialogEvents events) : events_(std::move(events)) {
    watching = this;
    hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

DialogWatch::~DialogWatch() {
    if (hook_) UnhookWindowsHookEx(hook_);
    watching = nullptr;
}

LRESULT CALLBACK DialogWatch::Hook(int code, WPARAM w, LPARAM l) {
    if (watching != nullptr) {
        if (code == HCBT_ACTIVATE) watching->Activated(reinterpret_cast<HWND>(w));
        else if (code == HCBT_DESTROYWND) watching->Destroyed(reinterpret_cast<HWND>(w));
    }
    // Passing the call on and returning its result matters, since a nonzero answer to these two
    // codes would stop the window from being activated or destroyed.
    return CallNextHookEx(nullptr, code, w, l);
}

void DialogWatch::Activated(HWND window) {
    const std::string kind = ClassOf(window);
    if (kind == Narrowed(std::wstring_view(kMessageBoxClass))) {
        events_.messageBox(TextOf(GetDlgItem(window, kMessageTextId)));
        // The high word tells whether the dialog has a default button and the low word is its id;
        // without one, IDOK is used.
        const LRESULT found = SendMessageW(window, DM_GETDEFID, 0, 0);
        const WORD id = HIWORD(found) == DC_HASDEFID ? LOWORD(found) : IDOK;
        // Posted and not sent, because the hook runs while the box is still being activated; the
        // answer waits for the box's message loop.
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    } else if (kind == Narrowed(std::wstring_view(kServerFormClass)) && form_ == nullptr) {
        form_ = window;
        formName_ = TextOf(window);
        RECT bounds{};
        GetWindowRect(window, &bounds);
        events_.formShown(formName_, bounds);
        HWND button = nullptr;
        EnumChildWindows(window, FindDefaultButton, reinterpret_cast<LPARAM>(&button));
        if (button) PostMessageW(button, BM_CLICK, 0, 0);
        else PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

// Called for every window destroyed on the thread, so all but the recorded form are ignored. The
// name saved when the form was shown is reported, and form_ is cleared first so that another form
// can be taken up.
void DialogWatch::Destroyed(HWND window) {
    if (window != form_) return;
    form_ = nullptr;
    events_.formClosed(formName_);
}

}  // namespace tarvik::host::win32
