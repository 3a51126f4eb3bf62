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

// Messages after which the EDIT's selection is what it was: drawing, questions,
// sizes and focus. Any other may move it (keys, the mouse, text, the EDIT's menu,
// the timer that extends a selection dragged outside the box).
bool KeepsSelection(UINT message, WPARAM w) noexcept {
    switch (message) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PRINT:
    case WM_PRINTCLIENT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case WM_GETDLGCODE:
    case WM_GETOBJECT:
    case EM_GETSEL:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_NCMOUSEMOVE:
    case WM_MOUSEACTIVATE:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_MOVE:
    case WM_SIZE:
    case WM_NCCALCSIZE:
    case WM_GETMINMAXINFO:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_SETFONT:
    case EM_SETMARGINS:
    case EM_SETLIMITTEXT:
    case EM_SETREADONLY:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case WM_DESTROY:
    case WM_NCDESTROY: return true;
    case WM_MOUSEMOVE: return (w & MK_LBUTTON) == 0;  // only a drag selects
    default: return false;
    }
}

}  // namespace

void WindowTextBox::Build(const platform::TextBoxDesign& design, FontRef font, HWND frame) {
    SetGeometry(design.name, design.left, design.top, design.width, design.height);
    text_ = design.text;
    maxLength_ = design.maxLength;
    backColor_ = design.backColor.value_or(kWindowBackground);
    font_ = std::move(font);
    const RECT r = PixelRect();
    placed_ = r;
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

// The EDIT acts on input with the selection the control wants; afterwards its
// own is read back when next asked for, unless the control wrote one meanwhile
// (a Change handler's), which then stands.
LRESULT WindowTextBox::Default(UINT message, WPARAM w, LPARAM l) {
    if (message == WM_SETFOCUS) ApplySelection();  // the caret appears where it belongs
    if (KeepsSelection(message, w)) return CallWindowProcW(editProc_, window_, message, w, l);
    ApplySelection();
    const unsigned writes = selectionWrites_;
    selectionKnown_ = false;
    ++editing_;
    const LRESULT result = CallWindowProcW(editProc_, window_, message, w, l);
    --editing_;
    shown_.reset();
    if (selectionWrites_ == writes) selectionKnown_ = false;
    return result;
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
    writing_ = false;
    Select(0, 0);
    site_.Run(BoxHandlerName(box_, BoxEvent::Change),
              [box = box_](platform::ControlHandlers& h) { h.Box_Change(box); });
}

WindowTextBox::Range WindowTextBox::EditSelection() const {
    DWORD start = 0, end = 0;
    CallWindowProcW(editProc_, window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = WindowText(window_);
    return {CharsIn(text, std::min(start, end)), CharsIn(text, std::max(start, end))};
}

// While the EDIT is still handling input its selection may move again: asked each time.
WindowTextBox::Range WindowTextBox::Selection() const {
    if (selectionKnown_) return selection_;
    const Range now = EditSelection();
    if (editing_ == 0) {
        selection_ = now;
        selectionKnown_ = true;
        shown_ = now;
    }
    return now;
}

void WindowTextBox::Select(int32_t start, int32_t end) {
    selection_ = {start, end};
    selectionKnown_ = true;
    ++selectionWrites_;
    selectionPending_ = true;
    site_.updates.Changed();
}

// Moving the caret of the focused box is costly: only when the EDIT's selection differs.
void WindowTextBox::ApplySelection() noexcept {
    if (!selectionPending_) return;
    selectionPending_ = false;
    if (!selectionKnown_) return;
    if (!shown_) shown_ = EditSelection();
    if (*shown_ == selection_) return;
    const std::wstring text = WindowText(window_);
    CallWindowProcW(editProc_, window_, EM_SETSEL, UnitsOf(text, selection_.first),
                    static_cast<LPARAM>(UnitsOf(text, selection_.second)));
    shown_ = selection_;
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
    if (!EqualRect(&placed_, &r)) site_.updates.Changed();
}

// A move the pixels do not show is none: no SetWindowPos, so no erase either.
// The erase a real one causes waits for the next paint rather than running inside it.
void WindowTextBox::ApplyPlace() noexcept {
    const RECT r = PixelRect();
    if (EqualRect(&placed_, &r)) return;
    placed_ = r;
    PlaceWindow(window_, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_DEFERERASE);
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
