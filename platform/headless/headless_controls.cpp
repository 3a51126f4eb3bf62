// The label and the picture box (the frame), with their members by name.
#include <utility>

#include <tarvik/platform/conversions.hpp>
#include "headless_internal.hpp"

namespace tarvik::headless::detail {
namespace {

constexpr uint32_t kLabelMembers = kGeometryMembers | Bit(Member::Caption) | Bit(Member::ForeColor) | Bit(Member::Font);
constexpr uint32_t kPictureMembers = kGeometryMembers | Bit(Member::BackColor) | Bit(Member::ForeColor) |
                                     Bit(Member::BorderStyle) | Bit(Member::ScaleWidth) | Bit(Member::ScaleHeight);

}  // namespace

// ---- Label

void HeadlessLabel::Build(const platform::LabelDesign& design, FontRef font) {
    SetGeometry(design.name, design.left, design.top, design.width, design.height);
    caption_ = design.caption;
    autoSize_ = design.autoSize;
    font_ = std::move(font);
    FitCaption();
}

void HeadlessLabel::SetCaption(std::string_view caption) {
    caption_.assign(caption);
    FitCaption();
}

// A self-sizing label takes its caption's width; its height stays as set.
void HeadlessLabel::FitCaption() noexcept {
    if (autoSize_ && font_) width_ = TextWidth(font_->Description(), caption_);
}

uint32_t HeadlessLabel::Supported() const noexcept { return kLabelMembers; }

Variant HeadlessLabel::GetMember(Member m) {
    switch (m) {
    case Member::Caption: return Variant(caption_);
    case Member::ForeColor: return Variant(foreColor_);
    case Member::Font: return Variant(ObjectRef(font_));
    default:
        if (auto v = GetCommon(*this, m)) return *std::move(v);
        Raise(kObjectDoesNotSupport);
    }
}

void HeadlessLabel::LetMember(Member m, const Variant& value) {
    switch (m) {
    case Member::Caption: SetCaption(conv::ToText(value)); return;
    case Member::ForeColor: foreColor_ = conv::ToI4(value); return;
    case Member::Font:
        font_ = FontArgument(value);
        FitCaption();
        return;
    default:
        if (!LetCommon(*this, m, value)) Raise(kObjectDoesNotSupport);
    }
}

// ---- Picture box

void HeadlessPictureBox::Build(const platform::PictureBoxDesign& design, FontRef font) {
    SetGeometry(design.name, design.left, design.top, design.width, design.height);
    backColor_ = design.backColor;
    foreColor_ = design.foreColor;
    borderStyle_ = 0;
    font_ = std::move(font);
}

void HeadlessPictureBox::OnSizeChanged() {
    const FormState::ResizeScope counted(site_.Form().counters);
    site_.Run("Picture1_Resize", [](platform::ControlHandlers& h) { h.Picture1_Resize(); });
}

uint32_t HeadlessPictureBox::Supported() const noexcept { return kPictureMembers; }

Variant HeadlessPictureBox::GetMember(Member m) {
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

void HeadlessPictureBox::LetMember(Member m, const Variant& value) {
    switch (m) {
    case Member::BackColor: SetBackColor(conv::ToI4(value)); return;
    case Member::ForeColor: foreColor_ = conv::ToI4(value); return;
    case Member::BorderStyle: SetBorderStyle(conv::ToI4(value)); return;
    default:
        if (!LetCommon(*this, m, value)) Raise(kObjectDoesNotSupport);
    }
}

}  // namespace tarvik::headless::detail
