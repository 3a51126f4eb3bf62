// The frame (Picture1): a child window of the surface that holds the boxes and
// draws the labels. Its border is the flat one, a single line round its window,
// which the boxes never cover; the layout gives it no room of its own.
#include <tarvik/platform/conversions.hpp>
#include "platform/win32/window_internal.hpp"

namespace tarvik::win32::detail {
namespace {

constexpr uint32_t kPictureMembers = kGeometryMembers | Bit(Member::BackColor) | Bit(Member::ForeColor) |
                                     Bit(Member::BorderStyle) | Bit(Member::ScaleWidth) | Bit(Member::ScaleHeight);

}  // namespace

void WindowPictureBox::Build(const platform::PictureBoxDesign& design, FontRef font, HWND surface) {
    SetGeometry(design.name, design.left, design.top, design.width, design.height);
    backColor_ = design.backColor;
    foreColor_ = design.foreColor;
    font_ = std::move(font);
    const RECT r = PixelRect();
    placed_ = r;
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, FrameClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r.left,
                              r.top, r.right - r.left, r.bottom - r.top, surface, nullptr, FrameworkModule(), &site_);
    if (!window_) Raise(kInvalidProcedureCall);
}

void WindowPictureBox::SetBorderStyle(int32_t style) {
    borderStyle_ = style;
    LONG_PTR s = GetWindowLongPtrW(window_, GWL_STYLE);
    s = style != 0 ? (s | WS_BORDER) : (s & ~static_cast<LONG_PTR>(WS_BORDER));
    SetWindowLongPtrW(window_, GWL_STYLE, s);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(window_, nullptr, TRUE);
}

void WindowPictureBox::SetBackColor(Colour c) {
    backColor_ = c;
    InvalidateRect(window_, nullptr, TRUE);
}

void WindowPictureBox::Paint(HDC dc, const RECT& client) {
    const HBRUSH brush = CreateSolidBrush(ColorRefOf(backColor_));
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
    const RECT r = PixelRect();
    if (EqualRect(&placed_, &r)) return;
    placed_ = r;
    PlaceWindow(window_, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
}

void WindowPictureBox::OnSizeChanged() {
    site_.Run("Picture1_Resize", [](platform::ControlHandlers& h) { h.Picture1_Resize(); });
}

void WindowPictureBox::OnEnabledChanged() { EnableWindow(window_, enabled_); }

uint32_t WindowPictureBox::Supported() const noexcept { return kPictureMembers; }

Variant WindowPictureBox::GetMember(Member m) {
    switch (m) {
    case Member::BackColor: return Variant(backColor_);
    case Member::ForeColor: return Variant(foreColor_);
    case Member::BorderStyle: return Variant(borderStyle_);
    case Member::ScaleWidth: return Variant(ScaleWidth());
    case Member::ScaleHeight: return Variant(ScaleHeight());
    default:
        if (auto v = GetCommon(*this, m)) return *std::move(v);
        Raise(kObjectDoesNotSupport);
    }
}

void WindowPictureBox::LetMember(Member m, const Variant& value) {
    switch (m) {
    case Member::BackColor: SetBackColor(conv::ToI4(value)); return;
    case Member::ForeColor: foreColor_ = conv::ToI4(value); return;
    case Member::BorderStyle: SetBorderStyle(conv::ToI4(value)); return;
    default:
        if (!LetCommon(*this, m, value)) Raise(kObjectDoesNotSupport);
    }
}

}  // namespace tarvik::win32::detail
