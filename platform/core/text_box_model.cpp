#include <tarvik/platform/core/text_box_model.hpp>

#include <algorithm>
#include <utility>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/core/handler_names.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/utf8.hpp>

namespace tarvik::platform::core {
namespace {

constexpr uint32_t kBoxMembers = kGeometryMembers | Bit(Member::Text) | Bit(Member::SelStart) | Bit(Member::SelLength) |
                                 Bit(Member::Locked) | Bit(Member::BackColor) | Bit(Member::ForeColor) |
                                 Bit(Member::Font) | Bit(Member::SetFocus);

}  // namespace

void TextBoxModel::Build(const TextBoxDesign& design, FontRef font) {
    SetGeometry(design.name, design.left, design.top, design.width, design.height);
    text_ = design.text;
    KnowSelection({});
    maxLength_ = design.maxLength;
    backColor_ = design.backColor.value_or(kWindowBackground);
    font_ = std::move(font);
}

void TextBoxModel::SetText(std::string_view text) {
    OnTextWritten();
    if (text == text_) return;
    text_.assign(text);
    ShowText();
    Select({});
    RunChange();
}

void TextBoxModel::SetSelStart(int32_t start) {
    // The start needs no count of the characters: every layout writes it to each box.
    Select({start <= 0 ? 0 : std::min(start, utf8::CharCount(text_)), 0});
}

void TextBoxModel::SetSelLength(int32_t length) {
    const int32_t start = CurrentSelection().start;
    Select({start, std::clamp(length, 0, utf8::CharCount(text_) - start)});
}

void TextBoxModel::SetLocked(bool locked) {
    locked_ = locked;
    ShowLocked();
}

void TextBoxModel::SetBackColor(Colour c) {
    backColor_ = c;
    ShowColours();
}

bool TextBoxModel::TakesCharacter(int16_t keyAscii) noexcept {
    return static_cast<uint16_t>(keyAscii) >= 32 || keyAscii == keys::kBackspace;
}

void TextBoxModel::Select(Selection selection) {
    KnowSelection(selection);
    ShowSelection();
}

void TextBoxModel::Edited(std::string&& text) {
    if (text == text_) return;
    text_ = std::move(text);
    RunChange();
}

void TextBoxModel::RunChange() {
    handlers_(BoxHandlerName(box_, BoxEvent::Change), [box = box_](ControlHandlers& h) { h.Box_Change(box); });
}

uint32_t TextBoxModel::Supported() const noexcept { return kBoxMembers; }

Variant TextBoxModel::GetMember(Member m) {
    switch (m) {
    case Member::Text: return Variant(text_);
    case Member::SelStart: return Variant(SelStart());
    case Member::SelLength: return Variant(SelLength());
    case Member::Locked: return Variant(locked_);
    case Member::BackColor: return Variant(backColor_);
    case Member::ForeColor: return Variant(foreColor_);
    case Member::Font: return Variant(ObjectRef(font_));
    default: return GetSharedMember(m);
    }
}

void TextBoxModel::LetMember(Member m, const Variant& value) {
    switch (m) {
    case Member::Text: SetText(conv::ToText(value)); return;
    case Member::SelStart: SetSelStart(conv::ToI4(value)); return;
    case Member::SelLength: SetSelLength(conv::ToI4(value)); return;
    case Member::Locked: SetLocked(conv::ToBoolean(value) != kFalse); return;
    case Member::BackColor: SetBackColor(conv::ToI4(value)); return;
    case Member::ForeColor:
        foreColor_ = conv::ToI4(value);
        ShowColours();
        return;
    case Member::Font:
        font_ = FontArgument(value);
        ShowFont();
        return;
    default: LetSharedMember(m, value);
    }
}

std::optional<Variant> TextBoxModel::CallMember(Member m, std::span<const Variant> args) {
    if (m != Member::SetFocus) return std::nullopt;
    if (!args.empty()) Raise(kInvalidProcedureCall);
    SetFocus();
    return Variant();
}

}  // namespace tarvik::platform::core
