// The control surface as the in-place window: its size in twips as written and
// in whole pixels on screen, its border, colour, font and text metrics, and its
// view of the constituents, the focus and the container.
#include <algorithm>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/core/layout_bounds.hpp>
#include "platform/win32/window_internal.hpp"

namespace tarvik::win32::detail {

void WindowSurface::Build(const platform::ControlDesign& design, HWND parking) {
    width_ = design.width;
    height_ = design.height;
    backColor_ = design.backColor;
    font_ = MakeFont();
    window_ =
        CreateWindowExW(WS_EX_CONTROLPARENT, SurfaceClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP,
                        0, 0, PixelsX(width_), PixelsY(height_), parking, nullptr, FrameworkModule(), &site_);
    if (!window_) Raise(kInvalidProcedureCall);
}

Twips WindowSurface::ScaleWidth() const { return width_ - 2 * BorderPixels() * TwipsPerPixelX(); }
Twips WindowSurface::ScaleHeight() const { return height_ - 2 * BorderPixels() * TwipsPerPixelY(); }

void WindowSurface::Size(Twips width, Twips height) {
    width = platform::core::HeldSurfaceTwips(width);
    height = platform::core::HeldSurfaceTwips(height);
    if (width == width_ && height == height_) return;
    const bool pixelsChanged = PixelsX(width) != PixelsX(width_) || PixelsY(height) != PixelsY(height_);
    width_ = width;
    height_ = height;
    if (pixelsChanged) {
        sizing_ = true;
        PlaceWindow(window_, 0, 0, PixelsX(width_), PixelsY(height_), SWP_NOMOVE);
        sizing_ = false;
        site_.host.SizeRequested(SIZE{PixelsX(width_), PixelsY(height_)});
    }
    RunResize();
}

// The container's size is in pixels: a change that the pixels do not show is none.
void WindowSurface::Sized(int widthPixels, int heightPixels) {
    if (sizing_) return;
    // Held as a size in twips is (whole pixels): a window larger than that lays out as that.
    widthPixels = std::clamp(widthPixels, 0, static_cast<int>(platform::core::kMaxSurfaceTwips / TwipsPerPixelX()));
    heightPixels = std::clamp(heightPixels, 0, static_cast<int>(platform::core::kMaxSurfaceTwips / TwipsPerPixelY()));
    if (widthPixels == PixelsX(width_) && heightPixels == PixelsY(height_)) return;
    width_ = static_cast<Twips>(widthPixels) * TwipsPerPixelX();
    height_ = static_cast<Twips>(heightPixels) * TwipsPerPixelY();
    RunResize();
}

void WindowSurface::RunResize() {
    site_.Run("UserControl_Resize", [](platform::ControlHandlers& h) { h.UserControl_Resize(); });
}

Twips WindowSurface::TextWidth(std::string_view text) { return MeasureText(font_->Description(), text); }

// The surface's border is the three-dimensional one: a sunken edge around the
// frame, outside it. The flat border is the frame's own (picture_box.cpp).
void WindowSurface::SetBorderStyle(int32_t style) {
    borderStyle_ = style;
    LONG_PTR s = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    s = style != 0 ? (s | WS_EX_CLIENTEDGE) : (s & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
    sizing_ = true;
    SetWindowLongPtrW(window_, GWL_EXSTYLE, s);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    sizing_ = false;
}

void WindowSurface::SetBackColor(Colour c) {
    backColor_ = c;
    InvalidateRect(window_, nullptr, TRUE);
}

void WindowSurface::SetFont(FontRef font) {
    platform::core::RequireLayableFont(font);
    font_ = std::move(font);
}

void WindowSurface::SetEnabled(bool enabled) {
    enabled_ = enabled;
    EnableWindow(window_, enabled);
}

// The menus of a form are the container's: a control hosted here has none to show.
void WindowSurface::PopupMenu(const Variant&, const Variant&, const Variant&, const Variant&, const Variant&) {}

platform::Constituent* WindowSurface::ActiveControl() {
    const FocusPlace place = site_.focus.Place();
    if (!place.inside || !place.box) return nullptr;
    return &site_.BoxOf(*place.box);
}

Object& WindowSurface::Parent() { return site_.parent; }

std::span<platform::Constituent* const> WindowSurface::Controls() { return site_.controls; }

void WindowSurface::Paint(HDC dc, const RECT& client) {
    const HBRUSH brush = CreateSolidBrush(ColorRefOf(backColor_));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

// ---- The container

Variant ContainerObject::Call(std::string_view member, std::span<const Variant> args) {
    if (!conv::NamesEqual(member, "Controls")) Raise(kObjectDoesNotSupport);
    if (args.size() != 1) Raise(kInvalidProcedureCall);
    if (!conv::NamesEqual(conv::ToText(args[0]), site_.host.AmbientDisplayName())) Raise(kInvalidProcedureCall);
    ObjectRef extender = site_.host.Extender();
    if (!extender) Raise(kObjectDoesNotSupport);
    return Variant(std::move(extender));
}

}  // namespace tarvik::win32::detail
