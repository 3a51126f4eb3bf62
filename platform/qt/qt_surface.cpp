// The control surface as a QFrame, mirroring the core's model: its size in twips
// as written and in whole pixels on screen, its border, colour and text metrics,
// and its view of the constituents, the focus and the container.
#include "qt_surface.hpp"

#include <QPalette>

#include <algorithm>

#include <tarvik/platform/core/layout_bounds.hpp>
#include "qt_site_impl.hpp"

namespace tarvik::qt::detail {

void QtSurface::CreateView(QWidget* parent) {
    widget_ = new QFrame(parent);
    widget_->setObjectName(QStringLiteral("UserControl"));
    widget_->setAutoFillBackground(true);
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->installEventFilter(&site_.preview);
}

void QtSurface::ShowBuilt() {
    sizeDirty_ = lookDirty_ = true;
    Changed();
}

void QtSurface::Changed() noexcept { site_.updates.Changed(); }

// The widget follows the size only when the pixels show it; the container is told.
void QtSurface::ShowSize(Twips oldWidth, Twips oldHeight) {
    if (PixelsX(Width()) == PixelsX(oldWidth) && PixelsY(Height()) == PixelsY(oldHeight)) return;
    sizeDirty_ = true;
    Changed();
}

// The container's size is in pixels: a change that the pixels do not show is none.
void QtSurface::Sized(int widthPixels, int heightPixels) {
    widthPixels = std::clamp(widthPixels, 0, static_cast<int>(platform::core::kMaxSurfaceTwips / TwipsPerPixelX()));
    heightPixels = std::clamp(heightPixels, 0, static_cast<int>(platform::core::kMaxSurfaceTwips / TwipsPerPixelY()));
    if (widthPixels == PixelsX(Width()) && heightPixels == PixelsY(Height())) return;
    Resized(static_cast<Twips>(widthPixels) * TwipsPerPixelX(), static_cast<Twips>(heightPixels) * TwipsPerPixelY());
}

Twips QtSurface::TextWidth(std::string_view text) { return MeasureText(FontNow(), text); }

// The surface's border is the three-dimensional one, a sunken edge round the frame.
void QtSurface::ShowBorder() {
    lookDirty_ = true;
    site_.PlaceAll();
    Changed();
}

void QtSurface::ShowBackColor() {
    lookDirty_ = true;
    Changed();
}

void QtSurface::ShowEnabled() {
    lookDirty_ = true;
    Changed();
}

// The menus of a form are the container's: a control hosted here has none to show.
void QtSurface::PopupMenu(const Variant&, const Variant&, const Variant&, const Variant&, const Variant&) {}

platform::Constituent* QtSurface::ActiveControl() {
    const ControlFocus place = site_.focus.Place();
    if (!place.inside || !place.box) return nullptr;
    return &site_.BoxOf(*place.box);
}

Object& QtSurface::Parent() { return site_.parent; }

std::span<platform::Constituent* const> QtSurface::Controls() { return site_.controls; }

void QtSurface::ApplyUpdates() {
    if (!widget_) return;
    if (lookDirty_) {
        lookDirty_ = false;
        if (BorderStyle() != 0) {
            widget_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            widget_->setLineWidth(BorderPixels());
        } else {
            widget_->setFrameStyle(QFrame::NoFrame);
        }
        QPalette palette = widget_->palette();
        palette.setColor(QPalette::Window, ColorOf(BackColor()));
        widget_->setPalette(palette);
        widget_->setEnabled(Enabled());
    }
    if (sizeDirty_) {
        sizeDirty_ = false;
        const QSize size(PixelsX(Width()), PixelsY(Height()));
        if (widget_->size() != size) {
            widget_->resize(size);
            site_.host.SizeRequested(size);
        }
    }
}

}  // namespace tarvik::qt::detail
