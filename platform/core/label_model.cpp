#include <tarvik/platform/core/label_model.hpp>

#include <utility>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::platform::core {
namespace {

constexpr uint32_t kLabelMembers = kGeometryMembers | Bit(Member::Caption) | Bit(Member::ForeColor) | Bit(Member::Font);

}  // namespace

void LabelModel::Build(const LabelDesign& design, FontRef font) {
    SetGeometry(design.name, design.left, design.top, design.width, design.height);
    caption_ = design.caption;
    autoSize_ = design.autoSize;
    font_ = std::move(font);
    FitCaption();
}

void LabelModel::SetCaption(std::string_view caption) {
    const bool changed = caption != caption_;
    caption_.assign(caption);
    FitCaption();
    ShowCaption(changed);
}

void LabelModel::FitCaption() {
    if (autoSize_ && font_) width_ = MeasureCaption(font_->Description(), caption_);
}

uint32_t LabelModel::Supported() const noexcept { return kLabelMembers; }

Variant LabelModel::GetMember(Member m) {
    switch (m) {
    case Member::Caption: return Variant(caption_);
    case Member::ForeColor: return Variant(foreColor_);
    case Member::Font: return Variant(ObjectRef(font_));
    default: return GetSharedMember(m);
    }
}

void LabelModel::LetMember(Member m, const Variant& value) {
    switch (m) {
    case Member::Caption: SetCaption(conv::ToText(value)); return;
    case Member::ForeColor:
        foreColor_ = conv::ToI4(value);
        ShowColours();
        return;
    case Member::Font:
        font_ = FontArgument(value);
        FitCaption();
        ShowFont();
        return;
    default: LetSharedMember(m, value);
    }
}

}  // namespace tarvik::platform::core
