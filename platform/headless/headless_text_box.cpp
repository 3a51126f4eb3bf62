// The text box: its text, caret and selection, the user's edits, and its
// members by name.
#include <algorithm>
#include <utility>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/key_codes.hpp>
#include "headless_internal.hpp"

namespace tarvik::headless::detail {
namespace {

using namespace platform::keys;

constexpr uint32_t kBoxMembers = kGeometryMembers | Bit(Member::Text) | Bit(Member::SelStart) | Bit(Member::SelLength) |
                                 Bit(Member::Locked) | Bit(Member::BackColor) | Bit(Member::ForeColor) |
                                 Bit(Member::Font) | Bit(Member::SetFocus);

}  // namespace

void HeadlessTextBox::Build(const platform::TextBoxDesign& design, FontRef font) {
    SetGeometry(design.name, design.left, design.top, design.width, design.height);
    text_ = design.text;
    selStart_ = 0;
    selLength_ = 0;
    maxLength_ = design.maxLength;
    backColor_ = design.backColor.value_or(kWindowBackground);
    font_ = std::move(font);
}

void HeadlessTextBox::SetText(std::string_view text) {
    ++site_.Form().counters.textWrites;
    // The same text again is no change at all: the caret, the selection and the
    // change handler are left alone.
    if (text == text_) return;
    text_.assign(text);
    selStart_ = 0;
    selLength_ = 0;
    RunChange();
}

void HeadlessTextBox::SetSelStart(int32_t start) {
    // The start needs no count of the characters: every layout writes it to each box.
    selStart_ = start <= 0 ? 0 : std::min(start, CharCount(text_));
    selLength_ = 0;
}

void HeadlessTextBox::SetSelLength(int32_t length) { selLength_ = std::clamp(length, 0, CharCount(text_) - selStart_); }

void HeadlessTextBox::SetFocus() { site_.Form().MoveFocus(FocusPlace{&site_.self, box_}); }

void HeadlessTextBox::Select(int32_t start, int32_t length) noexcept {
    const int32_t chars = CharCount(text_);
    selStart_ = std::clamp(start, 0, chars);
    selLength_ = std::clamp(length, 0, chars - selStart_);
}

void HeadlessTextBox::TypeChar(int16_t keyAscii) {
    if (locked_) return;
    const auto code = static_cast<uint16_t>(keyAscii);
    if (keyAscii == kBackspace) {
        if (selLength_ > 0) {
            Edit(selStart_, selLength_, {});
        } else if (selStart_ > 0) {
            Edit(selStart_ - 1, 1, {});
        }
        return;
    }
    // A single-line box takes no other control character.
    if (code < 32) return;
    if (maxLength_ > 0 && CharCount(text_) - selLength_ + 1 > maxLength_) return;
    std::string typed;
    AppendUtf8(typed, code);
    Edit(selStart_, selLength_, typed);
}

void HeadlessTextBox::KeyDownDefault(int16_t keyCode) {
    const int32_t chars = CharCount(text_);
    switch (keyCode) {
    case kDelete:
        if (locked_) return;
        if (selLength_ > 0) {
            Edit(selStart_, selLength_, {});
        } else if (selStart_ < chars) {
            Edit(selStart_, 1, {});
        }
        return;
    case kLeft:
        if (selLength_ == 0 && selStart_ > 0) --selStart_;
        selLength_ = 0;
        return;
    case kRight:
        if (selLength_ > 0) {
            selStart_ += selLength_;
        } else if (selStart_ < chars) {
            ++selStart_;
        }
        selLength_ = 0;
        return;
    case kHome:
        selStart_ = 0;
        selLength_ = 0;
        return;
    case kEnd:
        selStart_ = chars;
        selLength_ = 0;
        return;
    default: return;
    }
}

void HeadlessTextBox::Edit(int32_t from, int32_t count, std::string_view insert) {
    const std::string_view current = text_;
    const std::size_t begin = ByteOffset(current, from);
    const std::size_t end = begin + ByteOffset(current.substr(begin), count);
    std::string next(current.substr(0, begin));
    next.append(insert);
    next.append(current.substr(end));
    // The caret stands after the edit before the change handler looks at the box.
    selStart_ = from + CharCount(insert);
    selLength_ = 0;
    if (next == text_) return;
    text_ = std::move(next);
    RunChange();
}

void HeadlessTextBox::RunChange() {
    site_.Run(BoxHandlerName(box_, BoxEvent::Change),
              [box = box_](platform::ControlHandlers& h) { h.Box_Change(box); });
}

uint32_t HeadlessTextBox::Supported() const noexcept { return kBoxMembers; }

Variant HeadlessTextBox::GetMember(Member m) {
    switch (m) {
    case Member::Text: return Variant(text_);
    case Member::SelStart: return Variant(selStart_);
    case Member::SelLength: return Variant(selLength_);
    case Member::Locked: return Variant(locked_);
    case Member::BackColor: return Variant(backColor_);
    case Member::ForeColor: return Variant(foreColor_);
    case Member::Font: return Variant(ObjectRef(font_));
    default:
        if (auto v = GetCommon(*this, m)) return *std::move(v);
        Raise(kObjectDoesNotSupport);
    }
}

void HeadlessTextBox::LetMember(Member m, const Variant& value) {
    switch (m) {
    case Member::Text: SetText(conv::ToText(value)); return;
    case Member::SelStart: SetSelStart(conv::ToI4(value)); return;
    case Member::SelLength: SetSelLength(conv::ToI4(value)); return;
    case Member::Locked: SetLocked(conv::ToBoolean(value) != kFalse); return;
    case Member::BackColor: SetBackColor(conv::ToI4(value)); return;
    case Member::ForeColor: foreColor_ = conv::ToI4(value); return;
    case Member::Font: font_ = FontArgument(value); return;
    default:
        if (!LetCommon(*this, m, value)) Raise(kObjectDoesNotSupport);
    }
}

std::optional<Variant> HeadlessTextBox::CallMember(Member m, std::span<const Variant> args) {
    if (m != Member::SetFocus) return std::nullopt;
    if (!args.empty()) Raise(kInvalidProcedureCall);
    SetFocus();
    return Variant();
}

}  // namespace tarvik::headless::detail
