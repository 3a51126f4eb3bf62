// The label: a caption drawn on the frame with no background of its own,
// sizing itself to its caption when the design says so.
#include <tarvik/platform/conversions.hpp>
#include "window_internal.hpp"

namespace tarvik::win32::detail {
namespace {

constexpr uint32_t kLabelMembers = kGeometryMembers | Bit(Member::Caption) | Bit(Member::ForeColor) | Bit(Member::Font);

}  // namespace

void WindowLabel::Build(const platform::LabelDesign& design, FontRef font) {
    SetGeometry(design.name, design.left, design.top, design.width, design.height);
    caption_ = design.caption;
    autoSize_ = design.autoSize;
    font_ = std::move(font);
    FitCaption();
    painted_ = PixelRect();
}

void WindowLabel::SetCaption(std::string_view caption) {
    const bool changed = caption != caption_;
    caption_.assign(caption);
    FitCaption();
    const RECT r = PixelRect();
    if (changed || !EqualRect(&painted_, &r)) Invalidate();
}

void WindowLabel::FitCaption() {
    if (autoSize_ && font_) width_ = MeasureText(font_->Description(), caption_);
}

void WindowLabel::Invalidate() {
    repaint_ = true;
    site_.updates.Changed();
}

// What the frame shows of a label is its rectangle: the old one is cleared, the new one drawn.
void WindowLabel::ApplyPaint() noexcept {
    if (!repaint_) return;
    repaint_ = false;
    HWND frame = site_.picture1.Window();
    if (!frame) return;
    const RECT now = PixelRect();
    if (!EqualRect(&painted_, &now)) InvalidateRect(frame, &painted_, TRUE);
    InvalidateRect(frame, &now, TRUE);
    painted_ = now;
}

void WindowLabel::Paint(HDC dc) const {
    RECT r = PixelRect();
    const HGDIOBJ old = font_ ? SelectObject(dc, FontHandle(font_->Description())) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorRefOf(foreColor_));
    const std::wstring text = com::Widened(caption_);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    if (old) SelectObject(dc, old);
}

void WindowLabel::OnPlaced() {
    const RECT r = PixelRect();
    if (!EqualRect(&painted_, &r)) Invalidate();
}

uint32_t WindowLabel::Supported() const noexcept { return kLabelMembers; }

Variant WindowLabel::GetMember(Member m) {
    switch (m) {
    case Member::Caption: return Variant(caption_);
    case Member::ForeColor: return Variant(foreColor_);
    case Member::Font: return Variant(ObjectRef(font_));
    default:
        if (auto v = GetCommon(*this, m)) return *std::move(v);
        Raise(kObjectDoesNotSupport);
    }
}

void WindowLabel::LetMember(Member m, const Variant& value) {
    switch (m) {
    case Member::Caption: SetCaption(conv::ToText(value)); return;
    case Member::ForeColor:
        foreColor_ = conv::ToI4(value);
        Invalidate();
        return;
    case Member::Font:
        font_ = FontArgument(value);
        FitCaption();
        Invalidate();
        return;
    default:
        if (!LetCommon(*this, m, value)) Raise(kObjectDoesNotSupport);
    }
}

}  // namespace tarvik::win32::detail
