// The label: the core's model, its caption drawn on the frame with no
// background of its own.
#include "label.hpp"

#include <utility>

#include <tarvik/com/wide_text.hpp>
#include "font_handles.hpp"
#include "units.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32::detail {

void WindowLabel::Build(const platform::LabelDesign& design, FontRef font) {
    LabelModel::Build(design, std::move(font));
    painted_ = PixelRect();
}

void WindowLabel::CreateView() noexcept {
    painted_ = PixelRect();
    repaint_ = false;
}

Twips WindowLabel::MeasureCaption(const FontDescription& font, std::string_view caption) const {
    return MeasureText(font, caption);
}

void WindowLabel::ShowCaption(bool changed) {
    const RECT r = PixelRect();
    if (changed || !EqualRect(&painted_, &r)) Invalidate();
}

void WindowLabel::Invalidate() {
    repaint_ = true;
    site_.updates.Changed();
}

namespace {

void AddRect(HRGN region, const RECT& r) noexcept {
    if (HRGN rect = CreateRectRgnIndirect(&r)) {
        CombineRgn(region, region, rect, RGN_OR);
        DeleteObject(rect);
    }
}

}  // namespace

// What the frame shows of a label is its rectangle: the old one is cleared, the new one drawn.
bool WindowLabel::TakePaint(HRGN repaint) noexcept {
    if (!repaint_) return false;
    repaint_ = false;
    const RECT now = PixelRect();
    if (!EqualRect(&painted_, &now)) AddRect(repaint, painted_);
    AddRect(repaint, now);
    painted_ = now;
    return true;
}

void ApplyLabelPaints(WindowLabel& first, WindowLabel& second, HWND frame) noexcept {
    if (!frame) return;
    HRGN repaint = CreateRectRgn(0, 0, 0, 0);
    if (!repaint) return;
    const bool firstChanged = first.TakePaint(repaint);
    if (second.TakePaint(repaint) || firstChanged) InvalidateRgn(frame, repaint, TRUE);
    DeleteObject(repaint);
}

void WindowLabel::Paint(HDC dc) const {
    RECT r = PixelRect();
    const HGDIOBJ old = font_ ? SelectObject(dc, FontHandle(font_->Description())) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorRefOf(ForeColor()));
    const std::wstring text = com::Widened(Caption());
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    if (old) SelectObject(dc, old);
}

void WindowLabel::OnPlaced() {
    const RECT r = PixelRect();
    if (!EqualRect(&painted_, &r)) Invalidate();
}

}  // namespace tarvik::win32::detail
