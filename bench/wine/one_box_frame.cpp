#include "one_box_frame.hpp"

#include <algorithm>
#include <stdexcept>

namespace tarvik::winbench {

namespace {

constexpr const wchar_t* kFrameClass = L"TarvikBenchOneBoxFrame";
constexpr const wchar_t* kBoxClass = L"TarvikBenchOneBoxEdit";
constexpr const wchar_t kRest[] = L"/04/1998";

void Require(bool holds, const char* what) {
    if (!holds) throw std::runtime_error(what);
}

WNDPROC systemEdit = nullptr;

// As the control's boxes: no border to paint, so no WM_NCPAINT for the EDIT (it would tie
// a cached device context to the box that its next resize discards).
LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCPAINT) return 0;
    return CallWindowProcW(systemEdit, window, message, w, l);
}

void RegisterClasses() {
    static bool done = false;
    if (done) return;
    WNDCLASSEXW frame{};
    frame.cbSize = sizeof frame;
    frame.style = CS_OWNDC;
    frame.lpfnWndProc = DefWindowProcW;  // replaced once the frame knows its object
    frame.hInstance = GetModuleHandleW(nullptr);
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frame.lpszClassName = kFrameClass;
    Require(RegisterClassExW(&frame) != 0, "the one-box frame's class cannot be registered");
    // The system's EDIT with a device context of its own, as the control's boxes have.
    WNDCLASSEXW box{};
    box.cbSize = sizeof box;
    Require(GetClassInfoExW(nullptr, L"EDIT", &box) != 0, "the system has no EDIT");
    box.style = (box.style & ~(CS_PARENTDC | CS_GLOBALCLASS)) | CS_OWNDC;
    systemEdit = box.lpfnWndProc;
    box.lpfnWndProc = BoxProc;
    box.hInstance = GetModuleHandleW(nullptr);
    box.lpszClassName = kBoxClass;
    Require(RegisterClassExW(&box) != 0, "the one-box EDIT's class cannot be registered");
    done = true;
}

}  // namespace

OneBoxFrame::OneBoxFrame(HWND parent, const RECT& place, HWND like) {
    RegisterClasses();
    frame_ = CreateWindowExW(0, kFrameClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    Require(frame_ != nullptr, "the one-box frame cannot be made");
    SetWindowLongPtrW(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(frame_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
    RECT box{};
    GetWindowRect(like, &box);
    font_ = reinterpret_cast<HFONT>(SendMessageW(like, WM_GETFONT, 0, 0));
    const auto style = static_cast<DWORD>(GetWindowLongW(like, GWL_STYLE)) | WS_VISIBLE;
    box_ = CreateWindowExW(0, kBoxClass, L"15", style & ~WS_TABSTOP, 0, 0, box.right - box.left, box.bottom - box.top,
                           frame_, reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr), nullptr);
    Require(box_ != nullptr, "the one-box EDIT cannot be made");
    SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    SendMessageW(box_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    measure_ = CreateCompatibleDC(nullptr);
    if (measure_ && font_) SelectObject(measure_, font_);
    boxWidth_ = box.right - box.left;
}

OneBoxFrame::~OneBoxFrame() {
    if (frame_) DestroyWindow(frame_);
    if (measure_) DeleteDC(measure_);
}

// The box made as wide as its text, as the layout does, and the frame right of it repainted.
void OneBoxFrame::Fit() {
    wchar_t text[8] = {};
    const int length = GetWindowTextW(box_, text, 8);
    SIZE size{};
    if (!measure_ || !GetTextExtentPoint32W(measure_, text, length, &size)) return;
    if (size.cx == boxWidth_) return;
    RECT client{};
    GetClientRect(frame_, &client);
    RECT box{};
    GetClientRect(box_, &box);
    SetWindowPos(box_, nullptr, 0, 0, size.cx, box.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rest{std::min<LONG>(size.cx, boxWidth_), 0, client.right, client.bottom};
    boxWidth_ = size.cx;
    InvalidateRect(frame_, &rest, TRUE);
}

void OneBoxFrame::Paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(frame_, &ps);
    const HGDIOBJ old = font_ ? SelectObject(dc, font_) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, boxWidth_, 0, kRest, static_cast<int>(sizeof kRest / sizeof kRest[0]) - 1);
    if (old) SelectObject(dc, old);
    EndPaint(frame_, &ps);
}

LRESULT CALLBACK OneBoxFrame::Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<OneBoxFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, w, l);
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(w) == EN_CHANGE && reinterpret_cast<HWND>(l) == self->box_) self->Fit();
        return 0;
    case WM_PAINT: self->Paint(); return 0;
    default: return DefWindowProcW(window, message, w, l);
    }
}

}  // namespace tarvik::winbench
