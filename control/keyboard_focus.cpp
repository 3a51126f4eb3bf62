// Which keys reach the boxes, which key events reach the host, the arrow keys
// between the boxes in display order, selection on entry and the first
// hand-over of the focus.
#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/utf8.hpp>
#include "strict_value.hpp"

namespace tarvik {

namespace {

using namespace platform::keys;

// An empty box is at both edges; a whole selection starts at 0, so it is at the start only.
bool AtStart(const platform::TextBox& box) { return box.SelStart() == 0; }
bool AtEnd(const platform::TextBox& box) { return box.SelStart() == utf8::CharCount(box.Text()); }

}  // namespace

void Tarvik::UserControl_KeyDown(int16_t& KeyCode, int16_t& Shift) {
    int16_t arguments[2] = {KeyCode, Shift};
    site_.RaiseEvent(platform::EventId::KeyDown, arguments);
    KeyCode = arguments[0];
    Shift = arguments[1];
}

void Tarvik::UserControl_KeyUp(int16_t& KeyCode, int16_t& Shift) {
    int16_t arguments[2] = {KeyCode, Shift};
    site_.RaiseEvent(platform::EventId::KeyUp, arguments);
    KeyCode = arguments[0];
    Shift = arguments[1];
}

void Tarvik::UserControl_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii == kBackspace || (KeyAscii >= kDigit0 && KeyAscii <= kDigit9)) {
        // The host gets a copy: whatever it does to it, the box receives the digit.
        int16_t copy = KeyAscii;
        site_.RaiseEvent(platform::EventId::KeyPress, std::span<int16_t>(&copy, 1));
    } else {
        KeyAscii = 0;
    }
}

void Tarvik::DayTestThenFocus(platform::TextBox& target) {
    const double lenient = conv::LenientValue(Text1.Text());
    const auto strict = StrictValueOf(Text1.Text());
    // A text that reads differently strictly and leniently ("12ab") is
    // normalised to its leading number; an empty box has nothing to normalise.
    if (!Text1.Text().empty() && (!strict || *strict != lenient)) {
        Text1.SetText(conv::NumberText(lenient));
    }
    if (!StrictlyWithin(Text1.Text(), 1, 31)) {
        site_.MsgBox("El día no es válido");
        Text1.SetFocus();
        return;
    }
    target.SetFocus();
}

void Tarvik::Text1_KeyDown(int16_t& KeyCode) {
    if (KeyCode == kRight && AtEnd(Text1)) {
        DayTestThenFocus(state_.Formato != tvEspañol ? Text3 : Text2);
    } else if (KeyCode == kLeft && AtStart(Text1) && state_.Formato == tvAmericano) {
        DayTestThenFocus(Text2);
    }
}

void Tarvik::Text2_KeyDown(int16_t& KeyCode) {
    if (KeyCode == kRight && AtEnd(Text2)) {
        if (state_.Formato == tvEspañol) {
            Text3.SetFocus();
        } else if (state_.Formato == tvAmericano) {
            Text1.SetFocus();
        }
    } else if (KeyCode == kLeft && AtStart(Text2) && state_.Formato == tvEspañol) {
        BoxAt(FirstField).SetFocus();
    }
}

void Tarvik::Text3_KeyDown(int16_t& KeyCode) {
    if (KeyCode == kLeft && AtStart(Text3)) BoxAt(SecondField).SetFocus();
}

void Tarvik::Box_GotFocus(platform::Box) {
    if (SelFocus()) SelectAllActive();
}

void Tarvik::SelectAllActive() {
    // Reached by name, so it serves any active control that has these members;
    // every step that fails is skipped.
    platform::Constituent* active = nullptr;
    try {
        active = UserControl_.ActiveControl();
    } catch (const Error&) {}
    if (active == nullptr) return;
    try {
        active->Let("SelStart", Variant(int16_t{0}));
    } catch (const Error&) {}
    try {
        const std::string text = conv::ToText(active->Get("Text"));
        active->Let("SelLength", Variant(utf8::CharCount(text)));
    } catch (const Error&) {}
}

void Tarvik::UserControl_GotFocus() {
    if (!site_.AmbientUserMode()) return;
    try {
        if (!FocusEntered) BoxAt(FirstField).SetFocus();
        FocusEntered = kTrue;
    } catch (const Error&) {
        // A failed hand-over leaves FocusEntered false: the next GotFocus tries again.
    }
}

void Tarvik::SetSelFocus(int16_t New_SelFocus) {
    state_.SelFocus = New_SelFocus;
    site_.PropertyChanged("SelFocus");
}

}  // namespace tarvik
