// The text box as a borderless single-line EDIT control: its text and change
// notices, caret and selection in characters, lock, colours and font.
#include <algorithm>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/utf8.hpp>
#include "platform/win32/window_internal.hpp"

namespace tarvik::win32::detail {
namespace {

constexpr uint32_t kBoxMembers = kGeometryMembers | Bit(Member::Text) | Bit(Member::SelStart) | Bit(Member::SelLength) |
                                 Bit(Member::Locked) | Bit(Member::BackColor) | Bit(Member::ForeColor) |
                                 Bit(Member::Font) | Bit(Member::SetFocus);

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsTrailSurrogate(wchar_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

// Positions in the box count characters; the EDIT counts UTF-16 units.
int32_t CharsIn(std::wstring_view text, size_t units) noexcept {
    units = std::min(units, text.size());
    int32_t chars = 0;
    for (size_t i = 0; i < units; ++i) {
        if (!IsTrailSurrogate(text[i])) ++chars;
    }
    return chars;
}

size_t UnitsOf(std::wstring_view text, int32_t chars) noexcept {
    size_t i = 0;
    for (int32_t n = 0; i < text.size() && n < chars; ++n) {
        ++i;
        if (i < text.size() && IsTrailSurrogate(text[i])) ++i;
    }
    return i;
}

}  // namespace

void WindowTextBox::Build(const platform::TextBoxDesign& design, FontRef font, HWND frame) {
    SetGeometry(design.name, design.left, design.top, design.width, design.height);
    text_ = design.text;
    maxLength_ = design.maxLength;
    backColor_ = design.backColor.value_or(kWindowBackground);
    font_ = std::move(font);
    const RECT r = PixelRect();
    window_ = CreateWindowExW(
        0, L"EDIT", Widened(text_).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, r.left,
        r.top, r.right - r.left, r.bottom - r.top, frame,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(static_cast<int>(box_) + 1)), FrameworkModule(), nullptr);
    if (!window_) Raise(kInvalidProcedureCall);
    SendMessageW(window_, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    editProc_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxProc)));
    ApplyFont();
}

LRESULT WindowTextBox::Default(UINT message, WPARAM w, LPARAM l) {
    return CallWindowProcW(editProc_, window_, message, w, l);
}

// A single-line EDIT notifies even when a write leaves its text as it was: the
// box's change handler runs only when the text differs.
void WindowTextBox::OnEditChanged() {
    if (writing_) return;
    std::string now = Narrowed(WindowText(window_));
    if (now == text_) return;
    text_ = std::move(now);
    site_.Run(BoxHandlerName(box_, BoxEvent::Change),
              [box = box_](platform::ControlHandlers& h) { h.Box_Change(box); });
}

void WindowTextBox::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    writing_ = true;
    SetWindowTextW(window_, Widened(text_).c_str());
    SendMessageW(window_, EM_SETSEL, 0, 0);
    writing_ = false;
    site_.Run(BoxHandlerName(box_, BoxEvent::Change),
              [box = box_](platform::ControlHandlers& h) { h.Box_Change(box); });
}

std::pair<int32_t, int32_t> WindowTextBox::Selection() const {
    DWORD start = 0, end = 0;
    SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = WindowText(window_);
    const int32_t a = CharsIn(text, std::min(start, end));
    const int32_t b = CharsIn(text, std::max(start, end));
    return {a, b};
}

void WindowTextBox::Select(int32_t start, int32_t end) {
    const std::wstring text = WindowText(window_);
    SendMessageW(window_, EM_SETSEL, UnitsOf(text, start), static_cast<LPARAM>(UnitsOf(text, end)));
}

int32_t WindowTextBox::SelStart() const { return Selection().first; }

int32_t WindowTextBox::SelLength() const {
    const auto [start, end] = Selection();
    return end - start;
}

void WindowTextBox::SetSelStart(int32_t start) {
    const int32_t at = std::clamp(start, 0, utf8::CharCount(text_));
    Select(at, at);
}

void WindowTextBox::SetSelLength(int32_t length) {
    const int32_t start = SelStart();
    Select(start, start + std::clamp(length, 0, utf8::CharCount(text_) - start));
}

void WindowTextBox::SetLocked(bool locked) {
    locked_ = locked;
    SendMessageW(window_, EM_SETREADONLY, locked, 0);
}

void WindowTextBox::SetBackColor(Colour c) {
    backColor_ = c;
    InvalidateRect(window_, nullptr, TRUE);
}

void WindowTextBox::SetFocus() { site_.focus.Request(box_); }

HBRUSH WindowTextBox::Paint(HDC dc) {
    SetTextColor(dc, ColorRefOf(foreColor_));
    SetBkColor(dc, ColorRefOf(backColor_));
    return brush_.For(backColor_);
}

// The layout sizes a box to exactly its text's width: no margins of the EDIT's
// own. A new font gives the EDIT margins from the font again (wide enough boxes
// only, so a year lost its last digit and day and month did not), so they are
// taken away after every one.
void WindowTextBox::ApplyFont() {
    if (font_) SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(font_->Description())), TRUE);
    SendMessageW(window_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

void WindowTextBox::OnPlaced() {
    const RECT r = PixelRect();
    SetWindowPos(window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowTextBox::OnEnabledChanged() { EnableWindow(window_, enabled_); }

uint32_t WindowTextBox::Supported() const noexcept { return kBoxMembers; }

Variant WindowTextBox::GetMember(Member m) {
    switch (m) {
    case Member::Text: return Variant(text_);
    case Member::SelStart: return Variant(SelStart());
    case Member::SelLength: return Variant(SelLength());
    case Member::Locked: return Variant(locked_);
    case Member::BackColor: return Variant(backColor_);
    case Member::ForeColor: return Variant(foreColor_);
    case Member::Font: return Variant(ObjectRef(font_));
    default:
        if (auto v = GetCommon(*this, m)) return *std::move(v);
        Raise(kObjectDoesNotSupport);
    }
}

void WindowTextBox::LetMember(Member m, const Variant& value) {
    switch (m) {
    case Member::Text: SetText(conv::ToText(value)); return;
    case Member::SelStart: SetSelStart(conv::ToI4(value)); return;
    case Member::SelLength: SetSelLength(conv::ToI4(value)); return;
    case Member::Locked: SetLocked(conv::ToBoolean(value) != kFalse); return;
    case Member::BackColor: SetBackColor(conv::ToI4(value)); return;
    case Member::ForeColor:
        foreColor_ = conv::ToI4(value);
        InvalidateRect(window_, nullptr, TRUE);
        return;
    case Member::Font:
        font_ = FontArgument(value);
        ApplyFont();
        return;
    default:
        if (!LetCommon(*this, m, value)) Raise(kObjectDoesNotSupport);
    }
}

std::optional<Variant> WindowTextBox::CallMember(Member m, std::span<const Variant> args) {
    if (m != Member::SetFocus) return std::nullopt;
    if (!args.empty()) Raise(kInvalidProcedureCall);
    SetFocus();
    return Variant();
}

// ---- SolidBrush

HBRUSH SolidBrush::For(Colour colour) {
    if (colour_ != colour) {
        Reset();
        brush_ = CreateSolidBrush(ColorRefOf(colour));
        colour_ = colour;
    }
    return brush_;
}

void SolidBrush::Reset() noexcept {
    if (brush_) DeleteObject(brush_);
    brush_ = nullptr;
    colour_.reset();
}

}  // namespace tarvik::win32::detail
