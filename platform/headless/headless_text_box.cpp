// The text box: the core's model, and the user's edits of it in memory.
#include "headless_text_box.hpp"

#include <algorithm>
#include <utility>

#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/utf8.hpp>
#include "headless_site_impl.hpp"

namespace tarvik::headless::detail {

using namespace platform::keys;
using platform::core::Selection;
// Positions in boxes count characters; texts are stored as UTF-8.
using utf8::AppendUtf8;
using utf8::ByteOffset;
using utf8::CharCount;

HeadlessTextBox::HeadlessTextBox(HeadlessSite::Impl& site, Box box) : HeadlessConstituent(site, site.handlers, box) {}

void HeadlessTextBox::OnTextWritten() { ++site_.Form().counters.textWrites; }

void HeadlessTextBox::SetFocus() { site_.Form().MoveFocus(FocusPlace{&site_.self, Which()}); }

void HeadlessTextBox::Select(int32_t start, int32_t length) {
    const int32_t chars = CharCount(Text());
    start = std::clamp(start, 0, chars);
    TextBoxModel::Select({start, std::clamp(length, 0, chars - start)});
}

void HeadlessTextBox::TypeChar(int16_t keyAscii) {
    if (Locked() || !TakesCharacter(keyAscii)) return;
    const Selection at = CurrentSelection();
    if (keyAscii == kBackspace) {
        if (at.length > 0) {
            Edit(at.start, at.length, {});
        } else if (at.start > 0) {
            Edit(at.start - 1, 1, {});
        }
        return;
    }
    if (!HasRoomToType()) return;
    std::string typed;
    AppendUtf8(typed, static_cast<uint16_t>(keyAscii));
    Edit(at.start, at.length, typed);
}

void HeadlessTextBox::KeyDownDefault(int16_t keyCode) {
    const int32_t chars = CharCount(Text());
    const Selection at = CurrentSelection();
    switch (keyCode) {
    case kDelete:
        if (Locked()) return;
        if (at.length > 0) {
            Edit(at.start, at.length, {});
        } else if (at.start < chars) {
            Edit(at.start, 1, {});
        }
        return;
    case kLeft: TextBoxModel::Select({at.length == 0 && at.start > 0 ? at.start - 1 : at.start, 0}); return;
    case kRight:
        if (at.length > 0) {
            TextBoxModel::Select({at.start + at.length, 0});
        } else {
            TextBoxModel::Select({at.start < chars ? at.start + 1 : at.start, 0});
        }
        return;
    case kHome: TextBoxModel::Select({0, 0}); return;
    case kEnd: TextBoxModel::Select({chars, 0}); return;
    default: return;
    }
}

void HeadlessTextBox::Edit(int32_t from, int32_t count, std::string_view insert) {
    const std::string_view current = Text();
    const std::size_t begin = ByteOffset(current, from);
    const std::size_t end = begin + ByteOffset(current.substr(begin), count);
    std::string next(current.substr(0, begin));
    next.append(insert);
    next.append(current.substr(end));
    // The caret stands after the edit before the change handler looks at the box.
    TextBoxModel::Select({from + CharCount(insert), 0});
    Edited(std::move(next));
}

}  // namespace tarvik::headless::detail
