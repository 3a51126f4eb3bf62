// The text box as a borderless single-line EDIT control that mirrors the
// core's model: its text and change notices, caret and selection, lock,
// colours and font.
#include "text_box.hpp"
#include "window_moves.hpp"

#include <algorithm>
#include <utility>

#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/utf8.hpp>
#include "font_handles.hpp"
#include "units.hpp"
#include "window_classes.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32::detail {
namespace {

// Straight from the EDIT's own procedure: the box's would only hand the message on.
std::wstring WindowText(WNDPROC edit, HWND window) {
    std::wstring text(static_cast<size_t>(CallWindowProcW(edit, window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(CallWindowProcW(edit, window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                                    reinterpret_cast<LPARAM>(text.data()))));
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

using platform::core::Selection;

WindowTextBox::WindowTextBox(WindowSite::Impl& site, Box box) : WindowConstituent(site, site.handlers, box) {}

void WindowTextBox::CreateView(HWND frame) {
    const RECT r = PixelRect();
    placed_ = r;
    editText_.reset();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | (Locked() ? ES_READONLY : 0) |
                        (enabled_ ? 0 : WS_DISABLED);
    window_ = CreateWindowExW(
        0, BoxClass(), com::Widened(Text()).c_str(), style, r.left, r.top, r.right - r.left, r.bottom - r.top, frame,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(static_cast<int>(Which()) + 1)), FrameworkModule(), nullptr);
    if (!window_) Raise(kInvalidProcedureCall);
    SendMessageW(window_, EM_SETLIMITTEXT, static_cast<WPARAM>(MaxLength()), 0);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    editProc_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxProc)));
    ShowFont();
    // The caret goes where the model has it once the site applies its updates.
    selectionPending_ = true;
}

// The EDIT acts on input with the selection the control wants; afterwards its
// own is read back when next asked for, unless the control wrote one meanwhile
// (a Change handler's), which then stands.
LRESULT WindowTextBox::Default(UINT message, WPARAM w, LPARAM l) {
    if (message == WM_SETFOCUS) ApplySelection();  // the caret appears where it belongs
    if (KeepsSelection(message, w)) return CallWindowProcW(editProc_, window_, message, w, l);
    ApplySelection();
    const unsigned writes = selectionWrites_;
    ForgetSelection();
    editText_.reset();  // its EN_CHANGE, if the text changes, reads it again
    ++editing_;
    const LRESULT result = CallWindowProcW(editProc_, window_, message, w, l);
    --editing_;
    shown_.reset();
    if (selectionWrites_ == writes) ForgetSelection();
    return result;
}

// A single-line EDIT notifies even when a write leaves its text as it was: the
// model runs the box's change handler only when the text differs.
void WindowTextBox::OnEditChanged() {
    if (writing_ || !window_) return;
    editText_ = WindowText(editProc_, window_);
    Edited(com::Narrowed(*editText_));
}

const std::wstring& WindowTextBox::EditText() const {
    if (!editText_) editText_ = WindowText(editProc_, window_);
    return *editText_;
}

void WindowTextBox::ShowText() {
    if (!window_) return;
    editText_.reset();
    writing_ = true;
    SetWindowTextW(window_, com::Widened(Text()).c_str());
    writing_ = false;
}

Selection WindowTextBox::EditSelection() const {
    DWORD start = 0, end = 0;
    CallWindowProcW(editProc_, window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring& text = EditText();
    const int32_t first = CharsIn(text, std::min(start, end));
    return {first, CharsIn(text, std::max(start, end)) - first};
}

// While the EDIT is still handling input its selection may move again: asked each time.
Selection WindowTextBox::ReadSelection() const {
    if (!window_) return TextBoxModel::ReadSelection();
    const Selection now = EditSelection();
    if (editing_ == 0) {
        KnowSelection(now);
        shown_ = now;
    }
    return now;
}

void WindowTextBox::ShowSelection() {
    ++selectionWrites_;
    selectionPending_ = true;
    site_.updates.Changed();
}

// Moving the caret of the focused box is costly: only when the EDIT's selection differs.
void WindowTextBox::ApplySelection() noexcept {
    if (!selectionPending_ || !window_) return;
    selectionPending_ = false;
    if (!SelectionKnown()) return;
    const Selection wanted = CurrentSelection();
    if (!shown_) shown_ = EditSelection();
    if (*shown_ == wanted) return;
    const std::wstring& text = EditText();
    CallWindowProcW(editProc_, window_, EM_SETSEL, UnitsOf(text, wanted.start),
                    static_cast<LPARAM>(UnitsOf(text, wanted.start + wanted.length)));
    shown_ = wanted;
}

void WindowTextBox::ShowLocked() {
    if (window_) SendMessageW(window_, EM_SETREADONLY, Locked(), 0);
}

void WindowTextBox::ShowColours() {
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void WindowTextBox::SetFocus() { site_.focus.Request(Which()); }

HBRUSH WindowTextBox::Paint(HDC dc) {
    SetTextColor(dc, ColorRefOf(ForeColor()));
    SetBkColor(dc, ColorRefOf(BackColor()));
    return brush_.For(BackColor());
}

// The layout sizes a box to exactly its text's width: no margins of the EDIT's
// own. A new font gives the EDIT margins from the font again (wide enough boxes
// only, so a year lost its last digit and day and month did not), so they are
// taken away after every one.
void WindowTextBox::ShowFont() {
    if (!window_) return;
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
    if (!window_) return;
    const RECT r = PixelRect();
    if (EqualRect(&placed_, &r)) return;
    placed_ = r;
    PlaceWindow(window_, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_DEFERERASE);
}

void WindowTextBox::OnEnabledChanged() {
    if (window_) EnableWindow(window_, enabled_);
}

}  // namespace tarvik::win32::detail
