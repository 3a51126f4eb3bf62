// The window procedures of the surface, the frame and the boxes: painting,
// sizes, change notices, colours, focus messages and key messages.
#include "accessibility.hpp"
#include "focus_model.hpp"
#include "key_messages.hpp"
#include "modal_focus.hpp"
#include "window_classes.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32::detail {
namespace {

WindowSite::Impl* SiteOf(HWND window) noexcept {
    return reinterpret_cast<WindowSite::Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Remember(HWND window, LPARAM l) noexcept {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

// The host outlasts the message: the last release it defers may destroy these
// windows, after the procedure is done with them.
class HostHold {
public:
    explicit HostHold(WindowHost& host) noexcept : host_(host) { host_.Hold(); }
    HostHold(const HostHold&) = delete;
    HostHold& operator=(const HostHold&) = delete;
    ~HostHold() { host_.Unhold(); }

private:
    WindowHost& host_;
};

template <class PaintFn>
LRESULT Painted(HWND window, UINT message, WPARAM w, PaintFn paint) {
    RECT client{};
    GetClientRect(window, &client);
    if (message == WM_PRINTCLIENT) {
        paint(reinterpret_cast<HDC>(w), client);
        return 0;
    }
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    paint(dc, client);
    EndPaint(window, &ps);
    return 0;
}

// A box has no border and no scroll bars: its window is all client area, and its
// frame has nothing to paint. Painting it anyway ties a device context to the box
// that the box's next resize has the system discard again.
bool HasNoFrame(HWND window) noexcept {
    constexpr LONG kFrameStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL;
    constexpr LONG kFrameExStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
    return (GetWindowLongW(window, GWL_STYLE) & kFrameStyles) == 0 &&
           (GetWindowLongW(window, GWL_EXSTYLE) & kFrameExStyles) == 0;
}

}  // namespace

LRESULT CALLBACK SurfaceProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) Remember(window, l);
    WindowSite::Impl* site = SiteOf(window);
    if (site == nullptr || site->surface.Window() != window) return DefWindowProcW(window, message, w, l);
    const HostHold hold(site->host);
    const platform::core::UpdateScope updates;  // applied before the hold may let the windows go
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return Painted(window, message, w, [site](HDC dc, const RECT& r) { site->surface.Paint(dc, r); });
    case WM_SIZE: {
        RECT r{};
        GetWindowRect(window, &r);
        site->surface.Sized(r.right - r.left, r.bottom - r.top);
        return 0;
    }
    case WM_SETFOCUS:
        ForgetHeldKey(*site);
        site->focus.WindowGained(ControlFocus{true, std::nullopt});
        return 0;
    case WM_KILLFOCUS:
        ForgetHeldKey(*site);
        site->focus.WindowLost(reinterpret_cast<HWND>(w));
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: ForgetHeldKey(*site); return DefWindowProcW(window, message, w, l);
    case WM_LBUTTONDOWN: ::SetFocus(window); return 0;
    case WM_KEYDOWN: PreviewKeyDown(*site, nullptr, w, l); return 0;
    case WM_CHAR: PreviewChar(*site, w, l); return 0;
    case WM_KEYUP: PreviewKeyUp(*site, nullptr, w, l); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case kSyncFocusMessage: site->focus.Sync(); return 0;
    case kRestoreFocusMessage: RestoreFocus(reinterpret_cast<HWND>(w)); return 0;
    case WM_GETOBJECT:
        if (auto object = SurfaceAccessibleObject(*site, w, l)) return *object;
        return DefWindowProcW(window, message, w, l);
    default: return DefWindowProcW(window, message, w, l);
    }
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) Remember(window, l);
    WindowSite::Impl* site = SiteOf(window);
    if (site == nullptr || site->picture1.Window() != window) return DefWindowProcW(window, message, w, l);
    const HostHold hold(site->host);
    const platform::core::UpdateScope updates;  // applied before the hold may let the windows go
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return Painted(window, message, w, [site](HDC dc, const RECT& r) { site->picture1.Paint(dc, r); });
    case WM_COMMAND:
        if (HIWORD(w) == EN_CHANGE) {
            if (WindowTextBox* box = site->BoxOfWindow(reinterpret_cast<HWND>(l))) box->OnEditChanged();
        }
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (WindowTextBox* box = site->BoxOfWindow(reinterpret_cast<HWND>(l)))
            return reinterpret_cast<LRESULT>(box->Paint(reinterpret_cast<HDC>(w)));
        return DefWindowProcW(window, message, w, l);
    case WM_LBUTTONDOWN: ::SetFocus(site->surface.Window()); return 0;
    default: return DefWindowProcW(window, message, w, l);
    }
}

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* box = reinterpret_cast<WindowTextBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    WindowSite::Impl& site = box->Site();
    const HostHold hold(site.host);
    const platform::core::UpdateScope updates;
    switch (message) {
    case WM_KEYDOWN: PreviewKeyDown(site, box, w, l); return 0;
    case WM_CHAR: PreviewChar(site, w, l); return 0;
    case WM_KEYUP: PreviewKeyUp(site, box, w, l); return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: ForgetHeldKey(site); return box->Default(message, w, l);
    case WM_SETFOCUS: {
        ForgetHeldKey(site);
        const LRESULT r = box->Default(message, w, l);
        site.focus.WindowGained(ControlFocus{true, box->Which()});
        return r;
    }
    case WM_KILLFOCUS: {
        ForgetHeldKey(site);
        const LRESULT r = box->Default(message, w, l);
        site.focus.WindowLost(reinterpret_cast<HWND>(w));
        return r;
    }
    case WM_NCPAINT:
        if (HasNoFrame(window)) return 0;
        return box->Default(message, w, l);
    case WM_GETDLGCODE: return box->Default(message, w, l) | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETOBJECT:
        if (auto object = BoxAccessibleObject(*box, w, l)) return *object;
        return box->Default(message, w, l);
    default: return box->Default(message, w, l);
    }
}

}  // namespace tarvik::win32::detail
