// The control surface: its size and border, its font and text metrics, and its
// view of the constituents, the focus and the container.
#include <utility>

#include <tarvik/platform/core/layout_bounds.hpp>
#include "headless_internal.hpp"

namespace tarvik::headless::detail {

void HeadlessSurface::Build(const platform::ControlDesign& design) {
    width_ = design.width;
    height_ = design.height;
    borderStyle_ = 0;
    backColor_ = design.backColor;
    font_ = MakeFont();
    enabled_ = true;
}

void HeadlessSurface::Size(Twips width, Twips height) {
    width = platform::core::HeldSurfaceTwips(width);
    height = platform::core::HeldSurfaceTwips(height);
    if (SameTwips(width, width_) && SameTwips(height, height_)) return;
    width_ = width;
    height_ = height;
    const FormState::ResizeScope counted(site_.Form().counters);
    site_.Run("UserControl_Resize", [](platform::ControlHandlers& h) { h.UserControl_Resize(); });
}

Twips HeadlessSurface::TextWidth(std::string_view text) {
    // Straight to the form's state: a layout measures some twenty texts.
    ++site_.form.impl().counters.textWidths;
    return detail::TextWidth(font_->Description(), text);
}

void HeadlessSurface::SetFont(FontRef font) {
    platform::core::RequireLayableFont(font);
    font_ = std::move(font);
}

void HeadlessSurface::PopupMenu(const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                                const Variant& defaultMenu) {
    site_.Watcher().OnPopupMenu(site_.name, menu, flags, x, y, defaultMenu);
}

void HeadlessSurface::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) site_.Form().FocusRefusedIn(site_);
}

platform::Constituent* HeadlessSurface::ActiveControl() {
    const FocusPlace& focus = site_.Form().focus;
    if (focus.site != &site_.self || !focus.box) return nullptr;
    return &site_.Box(*focus.box);
}

Object& HeadlessSurface::Parent() { return site_.parent; }

std::span<platform::Constituent* const> HeadlessSurface::Controls() { return site_.controls; }

}  // namespace tarvik::headless::detail
