#include <tarvik/platform/core/picture_box_model.hpp>

#include <utility>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::platform::core {
namespace {

constexpr uint32_t kPictureMembers = kGeometryMembers | Bit(Member::BackColor) | Bit(Member::ForeColor) |
                                     Bit(Member::BorderStyle) | Bit(Member::ScaleWidth) | Bit(Member::ScaleHeight);

}  // namespace

void PictureBoxModel::Build(const PictureBoxDesign& design, FontRef font) {
    SetGeometry(design.name, design.left, design.top, design.width, design.height);
    backColor_ = design.backColor;
    foreColor_ = design.foreColor;
    borderStyle_ = 0;
    font_ = std::move(font);
}

void PictureBoxModel::SetBorderStyle(int32_t style) {
    borderStyle_ = style;
    ShowBorder();
}

void PictureBoxModel::SetBackColor(Colour c) {
    backColor_ = c;
    ShowBackColor();
}

void PictureBoxModel::OnSizeChanged() {
    handlers_("Picture1_Resize", [](ControlHandlers& h) { h.Picture1_Resize(); });
}

uint32_t PictureBoxModel::Supported() const noexcept { return kPictureMembers; }

Variant PictureBoxModel::GetMember(Member m) {
    switch (m) {
    case Member::BackColor: return Variant(backColor_);
    case Member::ForeColor: return Variant(foreColor_);
    case Member::BorderStyle: return Variant(borderStyle_);
    case Member::ScaleWidth: return Variant(ScaleWidth());
    case Member::ScaleHeight: return Variant(ScaleHeight());
    default: return GetSharedMember(m);
    }
}

// The frame draws nothing in its fore colour: a write of it is kept, and shows nowhere.
void PictureBoxModel::LetMember(Member m, const Variant& value) {
    switch (m) {
    case Member::BackColor: SetBackColor(conv::ToI4(value)); return;
    case Member::ForeColor: foreColor_ = conv::ToI4(value); return;
    case Member::BorderStyle: SetBorderStyle(conv::ToI4(value)); return;
    default: LetSharedMember(m, value);
    }
}

}  // namespace tarvik::platform::core
