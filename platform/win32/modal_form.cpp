// A form of the server's own (the About form) as a real modal window: a
// borderless popup with no owner and no task-bar button, drawn from its
// elements, its command buttons as BUTTON controls, Enter and Esc pressing the
// default and the cancel button.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/key_codes.hpp>
#include "font_handles.hpp"
#include "units.hpp"
#include "window_classes.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32::detail {
namespace {

struct ModalForm {
    platform::Form& form;
    std::vector<HWND> buttons;  // by element index; null for the other elements
};

ModalForm* FormOf(HWND window) noexcept {
    return reinterpret_cast<ModalForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// An element's place on the form: its own offset plus those of the elements it sits in.
POINT Origin(const platform::Form& form, const platform::FormElement& element) {
    POINT origin{0, 0};
    const platform::FormElement* at = &element;
    for (int depth = 0; depth < 16 && !at->container.empty(); ++depth) {
        const platform::FormElement* outer = nullptr;
        for (const platform::FormElement& e : form.Elements()) {
            if (e.name == at->container) outer = &e;
        }
        if (outer == nullptr) break;
        origin.x += PixelsX(outer->left);
        origin.y += PixelsY(outer->top);
        at = outer;
    }
    return origin;
}

RECT Bounds(const platform::Form& form, const platform::FormElement& e) {
    const POINT o = Origin(form, e);
    const int x = o.x + PixelsX(e.left);
    const int y = o.y + PixelsY(e.top);
    return RECT{x, y, x + PixelsX(e.width), y + PixelsY(e.height)};
}

HFONT ElementFont(const platform::FormElement& e) { return FontHandle(e.font.value_or(FontDescription{})); }

void Fill(HDC dc, const RECT& r, platform::Colour colour) {
    const HBRUSH brush = CreateSolidBrush(ColorRefOf(colour));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A picture box that holds a picture takes the picture's size, from its place.
void PaintPicture(HDC dc, RECT r, const platform::FormElement& e) {
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageW(FrameworkModule(), MAKEINTRESOURCEW(e.picture), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP size{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof size, &size) == 0) {
        if (bitmap) DeleteObject(bitmap);
        Fill(dc, r, e.backColor);
        return;
    }
    r.right = r.left + size.bmWidth;
    r.bottom = r.top + size.bmHeight;
    Fill(dc, r, e.backColor);
    HDC picture = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(picture, bitmap);
    BitBlt(dc, r.left, r.top, size.bmWidth, size.bmHeight, picture, 0, 0, SRCCOPY);
    SelectObject(picture, old);
    DeleteDC(picture);
    DeleteObject(bitmap);
}

// A wide line is drawn inside its width: its pixels run right of and below the
// line as given, never over the line drawn just above it. The etched rule is a
// grey line and a wider white one a pixel below, which a centred pen would lay
// over the grey one.
void PaintLine(HDC dc, POINT from, POINT to, const platform::FormElement& e) {
    const HPEN pen = CreatePen(PS_SOLID, 1, ColorRefOf(e.foreColor));
    const HGDIOBJ old = SelectObject(dc, pen);
    const bool flat = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    for (int i = 0; i < std::max(e.borderWidth, 1); ++i) {
        const int dx = flat ? 0 : i;
        const int dy = flat ? i : 0;
        MoveToEx(dc, from.x + dx, from.y + dy, nullptr);
        LineTo(dc, to.x + dx, to.y + dy);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void PaintElement(HDC dc, const platform::Form& form, const platform::FormElement& e) {
    RECT r = Bounds(form, e);
    switch (e.kind) {
    case platform::FormElement::Kind::PictureBox:
        if (e.picture != 0) PaintPicture(dc, r, e);
        else Fill(dc, r, e.backColor);
        return;
    case platform::FormElement::Kind::Label: {
        Fill(dc, r, e.backColor);
        const HGDIOBJ old = SelectObject(dc, ElementFont(e));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorRefOf(e.foreColor));
        const UINT align = e.alignment == 1 ? DT_RIGHT : e.alignment == 2 ? DT_CENTER : DT_LEFT;
        const std::wstring text = com::Widened(e.caption);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, align | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        return;
    }
    case platform::FormElement::Kind::Line: {
        // A line's width and height are its second point.
        const POINT o = Origin(form, e);
        PaintLine(dc, POINT{o.x + PixelsX(e.left), o.y + PixelsY(e.top)},
                  POINT{o.x + PixelsX(e.width), o.y + PixelsY(e.height)}, e);
        return;
    }
    case platform::FormElement::Kind::CommandButton: return;
    }
}

void CreateButtons(HWND window, ModalForm& modal) {
    const auto elements = modal.form.Elements();
    modal.buttons.assign(elements.size(), nullptr);
    for (size_t i = 0; i < elements.size(); ++i) {
        const platform::FormElement& e = elements[i];
        if (e.kind != platform::FormElement::Kind::CommandButton) continue;
        const RECT r = Bounds(modal.form, e);
        HWND button =
            CreateWindowExW(0, L"BUTTON", com::Widened(e.caption).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (e.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                            r.left, r.top, r.right - r.left, r.bottom - r.top, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)), FrameworkModule(), nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(ElementFont(e)), FALSE);
        modal.buttons[i] = button;
    }
}

bool IsFormKey(const MSG& msg, HWND form) {
    return msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
           (msg.hwnd == form || IsChild(form, msg.hwnd));
}

}  // namespace

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    ModalForm* modal = FormOf(window);
    if (modal == nullptr) return DefWindowProcW(window, message, w, l);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        for (const platform::FormElement& e : modal->form.Elements()) PaintElement(dc, modal->form, e);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(w) == BN_CLICKED && LOWORD(w) >= 1 && LOWORD(w) <= modal->buttons.size())
            modal->form.Click(modal->form.Elements()[LOWORD(w) - 1].name);
        return 0;
    case WM_CLOSE: modal->form.KeyPress(platform::keys::kEscape); return 0;
    default: return DefWindowProcW(window, message, w, l);
    }
}

// `disabled`: the window that takes no input while the form is up (the container's), or null.
void RunModalWindow(platform::Form& form, HWND disabled) {
    form.Load(ScreenWidthTwips(), ScreenHeightTwips());
    ModalForm modal{form, {}};
    // No owner, no frame of any kind; a tool window, so no task-bar button either.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, FormClass(), com::Widened(form.Name()).c_str(), WS_POPUP,
                                  PixelsX(form.Left()), PixelsY(form.Top()), PixelsX(form.Width()),
                                  PixelsY(form.Height()), nullptr, nullptr, FrameworkModule(), &modal);
    if (!window) {
        // A form that cannot be shown is closed as the user would close it.
        form.KeyPress(platform::keys::kEscape);
        Raise(kInvalidProcedureCall);
    }
    CreateButtons(window, modal);
    HWND owner = disabled != nullptr && IsWindowEnabled(disabled) ? disabled : nullptr;
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    for (HWND button : modal.buttons) {
        if (button && (GetWindowLongW(button, GWL_STYLE) & BS_DEFPUSHBUTTON)) SetFocus(button);
    }
    MSG msg{};
    while (form.IsLoaded() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsFormKey(msg, window)) {
            form.KeyPress(msg.wParam == VK_RETURN ? platform::keys::kEnter : platform::keys::kEscape);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
    if (owner) EnableWindow(owner, TRUE);
    DestroyWindow(window);
    // A form left loaded by a quit: close it as the user would.
    if (form.IsLoaded()) form.KeyPress(platform::keys::kEscape);
}

// A windowless control's form belongs to the window the user is in, as a message box does.
void RunModalForm(WindowSite::Impl& site, platform::Form& form) {
    HWND owner = nullptr;
    if (site.attached) owner = GetAncestor(site.surface.Window(), GA_ROOT);
    else if (!site.surface.Window()) owner = GetActiveWindow();
    RunModalWindow(form, owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr);
}

}  // namespace tarvik::win32::detail
