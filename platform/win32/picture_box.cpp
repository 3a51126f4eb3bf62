// The frame (Picture1): the core's model as a child window of the surface that
// holds the boxes and draws the labels. Its border is the flat one, a single
// line round its window, which the boxes never cover; the layout gives it no
// room of its own.
#include "picture_box.hpp"
#include "window_moves.hpp"

#include <utility>

#include "units.hpp"
#include "window_classes.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32::detail {

void WindowPictureBox::CreateView(HWND surface) {
    const RECT r = PixelRect();
    placed_ = r;
    const DWORD border = BorderStyle() != 0 ? WS_BORDER : 0;
    const DWORD disabled = enabled_ ? 0 : WS_DISABLED;
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, FrameClass(), L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | border | disabled, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, surface, nullptr, FrameworkModule(), &site_);
    if (!window_) Raise(kInvalidProcedureCall);
}

void WindowPictureBox::ShowBorder() {
    if (!window_) return;
    LONG_PTR s = GetWindowLongPtrW(window_, GWL_STYLE);
    s = BorderStyle() != 0 ? (s | WS_BORDER) : (s & ~static_cast<LONG_PTR>(WS_BORDER));
    SetWindowLongPtrW(window_, GWL_STYLE, s);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(window_, nullptr, TRUE);
}

void WindowPictureBox::ShowBackColor() {
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void WindowPictureBox::Paint(HDC dc, const RECT& client) {
    const HBRUSH brush = CreateSolidBrush(ColorRefOf(BackColor()));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    site_.label1.Paint(dc);
    site_.label2.Paint(dc);
}

void WindowPictureBox::OnPlaced() {
    const RECT r = PixelRect();
    if (!EqualRect(&placed_, &r)) site_.updates.Changed();
}

void WindowPictureBox::ApplyPlace() noexcept {
    if (!window_) return;
    const RECT r = PixelRect();
    if (EqualRect(&placed_, &r)) return;
    placed_ = r;
    PlaceWindow(window_, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
}

void WindowPictureBox::OnEnabledChanged() {
    if (window_) EnableWindow(window_, enabled_);
}

}  // namespace tarvik::win32::detail
