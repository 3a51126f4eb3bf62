// The control surface as the in-place window, mirroring the core's model: its
// size in twips as written and in whole pixels on screen, its border, colour and
// text metrics, and its view of the constituents, the focus and the container.
#include "surface.hpp"
#include "window_moves.hpp"

#include <algorithm>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/core/layout_bounds.hpp>
#include "font_handles.hpp"
#include "units.hpp"
#include "window_classes.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32::detail {

void WindowSurface::CreateView(HWND parking) {
    const DWORD edge = BorderStyle() != 0 ? WS_EX_CLIENTEDGE : 0;
    const DWORD disabled = Enabled() ? 0 : WS_DISABLED;
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT | edge, SurfaceClass(), L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP | disabled, 0, 0, PixelsX(Width()),
                              PixelsY(Height()), parking, nullptr, FrameworkModule(), &site_);
    if (!window_) Raise(kInvalidProcedureCall);
}

// The window follows the size only when the pixels show it; the container is told.
void WindowSurface::ShowSize(Twips oldWidth, Twips oldHeight) {
    if (!window_) return;
    if (PixelsX(Width()) == PixelsX(oldWidth) && PixelsY(Height()) == PixelsY(oldHeight)) return;
    sizing_ = true;
    PlaceWindow(window_, 0, 0, PixelsX(Width()), PixelsY(Height()), SWP_NOMOVE);
    sizing_ = false;
    site_.host.SizeRequested(SIZE{PixelsX(Width()), PixelsY(Height())});
}

// The container's size is in pixels: a change that the pixels do not show is none.
void WindowSurface::Sized(int widthPixels, int heightPixels) {
    if (sizing_) return;
    // Held as a size in twips is (whole pixels): a window larger than that lays out as that.
    widthPixels = std::clamp(widthPixels, 0, static_cast<int>(platform::core::kMaxSurfaceTwips / TwipsPerPixelX()));
    heightPixels = std::clamp(heightPixels, 0, static_cast<int>(platform::core::kMaxSurfaceTwips / TwipsPerPixelY()));
    if (widthPixels == PixelsX(Width()) && heightPixels == PixelsY(Height())) return;
    Resized(static_cast<Twips>(widthPixels) * TwipsPerPixelX(), static_cast<Twips>(heightPixels) * TwipsPerPixelY());
}

Twips WindowSurface::TextWidth(std::string_view text) { return MeasureText(FontNow(), text); }

// The surface's border is the three-dimensional one: a sunken edge around the
// frame, outside it. The flat border is the frame's own (picture_box.cpp).
void WindowSurface::ShowBorder() {
    if (!window_) return;
    LONG_PTR s = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    s = BorderStyle() != 0 ? (s | WS_EX_CLIENTEDGE) : (s & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
    sizing_ = true;
    SetWindowLongPtrW(window_, GWL_EXSTYLE, s);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    sizing_ = false;
}

void WindowSurface::ShowBackColor() {
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void WindowSurface::ShowEnabled() {
    if (window_) EnableWindow(window_, Enabled());
}

// The menus of a form are the container's: a control hosted here has none to show.
void WindowSurface::PopupMenu(const Variant&, const Variant&, const Variant&, const Variant&, const Variant&) {}

platform::Constituent* WindowSurface::ActiveControl() {
    const ControlFocus place = site_.focus.Place();
    if (!place.inside || !place.box) return nullptr;
    return &site_.BoxOf(*place.box);
}

Object& WindowSurface::Parent() { return site_.parent; }

std::span<platform::Constituent* const> WindowSurface::Controls() { return site_.controls; }

void WindowSurface::Paint(HDC dc, const RECT& client) {
    const HBRUSH brush = CreateSolidBrush(ColorRefOf(BackColor()));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

}  // namespace tarvik::win32::detail
