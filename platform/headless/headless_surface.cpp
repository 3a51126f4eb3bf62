// The control surface: the core's model, with the text metrics, the focus and
// the container of the headless form.
#include "headless_surface.hpp"

#include "headless_site_impl.hpp"

namespace tarvik::headless::detail {

void HeadlessSurface::RunResize() {
    const HeadlessForm::Impl::ResizeScope counted(site_.Form().counters);
    SurfaceModel::RunResize();
}

Twips HeadlessSurface::TextWidth(std::string_view text) {
    // Straight to the form's state: a layout measures some twenty texts.
    ++site_.form.impl().counters.textWidths;
    return detail::TextWidth(FontNow(), text);
}

void HeadlessSurface::PopupMenu(const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                                const Variant& defaultMenu) {
    site_.Watcher().OnPopupMenu(site_.name, menu, flags, x, y, defaultMenu);
}

void HeadlessSurface::ShowEnabled() {
    if (!Enabled()) site_.Form().FocusRefusedIn(site_);
}

platform::Constituent* HeadlessSurface::ActiveControl() {
    const FocusPlace& focus = site_.Form().focus;
    if (focus.site != &site_.self || !focus.box) return nullptr;
    return &site_.Box(*focus.box);
}

Object& HeadlessSurface::Parent() { return site_.parent; }

std::span<platform::Constituent* const> HeadlessSurface::Controls() { return site_.controls; }

}  // namespace tarvik::headless::detail
