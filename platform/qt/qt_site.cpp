// One control's site on Qt: its widgets, lifetime calls, ambient properties and
// events through the host, and the handlers' barrier.
#include <tarvik/platform/qt/qt_site.hpp>

#include <algorithm>
#include <array>
#include <cstddef>

#include <QApplication>
#include <QWidget>

#include <tarvik/platform/core/lifetime.hpp>
#include <tarvik/platform/core/site_models.hpp>
#include "qt_site_impl.hpp"

namespace tarvik::qt {

QtSite::Impl::Impl(QtHost& h) : host(h) {}

// The widgets go with the site; the control's handlers are gone by then, and
// nothing they do as they go reaches the models.
QtSite::Impl::~Impl() {
    handlers.Unbind();
    if (QWidget* widget = surface.View()) {
        // Deleting a widget can still send focus events and signals. The filter and the
        // connections go first, so that none of them reaches a site that is half destroyed.
        for (QWidget* watched : {static_cast<QWidget*>(widget), static_cast<QWidget*>(text1.Edit()),
                                 static_cast<QWidget*>(text2.Edit()), static_cast<QWidget*>(text3.Edit())}) {
            if (watched) {
                watched->removeEventFilter(&preview);
                QObject::disconnect(watched, nullptr, nullptr, nullptr);
            }
        }
        // The frame is a child of the surface and the labels are children of the frame, so Qt
        // deletes them along with it.
        delete widget;
    }
}

detail::QtTextBox& QtSite::Impl::BoxOf(Box box) noexcept {
    switch (box) {
    case Box::Text1: return text1;
    case Box::Text2: return text2;
    case Box::Text3: return text3;
    }
    // A value that matches no case gets the first box, so the reference is valid whatever comes
    // in.
    return text1;
}

bool QtSite::Impl::AcceptsKeys(std::optional<Box> box) const noexcept {
    return platform::core::AcceptsKeys(*this, box);
}

// The surface counts as its own. Qt's isAncestorOf stays within one window, so a separate window
// opened from the control is not owned.
bool QtSite::Impl::Owns(const QWidget* widget) const noexcept {
    const QWidget* widgetSurface = surface.View();
    return widget != nullptr && widgetSurface != nullptr &&
           (widget == widgetSurface || widgetSurface->isAncestorOf(widget));
}

std::optional<detail::ControlFocus> QtSite::Impl::PlaceOf(const QObject* watched) const noexcept {
    // A view that does not exist yet may be null as well, and a null argument would then match it.
    if (watched == nullptr) return std::nullopt;
    if (watched == surface.View()) return detail::ControlFocus{true, std::nullopt};
    for (const detail::QtTextBox* box : {&text1, &text2, &text3}) {
        if (watched == box->Edit()) return detail::ControlFocus{true, box->Which()};
    }
    // The frame and the labels are no place for the focus, and the event filter lets their events
    // through.
    return std::nullopt;
}

// Tab goes by the boxes' positions from left to right, not by their numbers. With Text1, Text2 and
// Text3 at Left 100, 900 and 500 the order is Text1, Text3, Text2: forward from Text3 (index 1)
// goes to index 2, Text2, and forward from there gives 3, which is out of the control.
bool QtSite::Impl::MoveFocusByTab(Box from, bool forward) {
    std::array<detail::QtTextBox*, 3> boxes{&text1, &text2, &text3};
    // The stable sort keeps boxes with the same Left in the order Text1, Text2, Text3.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const detail::QtTextBox* a, const detail::QtTextBox* b) { return a->Left() < b->Left(); });
    const auto at = std::find_if(boxes.begin(), boxes.end(), [&](const auto* box) { return box->Which() == from; });
    // Signed, because going back from the first box gives -1.
    const std::ptrdiff_t to = (at - boxes.begin()) + (forward ? 1 : -1);
    if (to >= 0 && to < std::ssize(boxes)) {
        if (QWidget* edit = boxes[static_cast<size_t>(to)]->Edit(); edit != nullptr && edit->isEnabled()) {
            edit->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Out of the control: the first widget of the same window past the control's own that
    // takes the focus by Tab.
    QWidget* start = surface.View();
    if (start == nullptr) return false;
    // Qt's focus chain is a ring, so the walk ends when it is back at the surface. The control's
    // own widgets are on it too and have to be passed over.
    for (QWidget* w = forward ? start->nextInFocusChain() : start->previousInFocusChain(); w != nullptr && w != start;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (Owns(w) || w->window() != start->window() || !w->isVisible() || !w->isEnabled() ||
            (w->focusPolicy() & Qt::TabFocus) == 0)
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // No other widget takes the focus, so it stays where it is.
    return false;
}

// Marks every place as stale without reporting it; the caller does that, as the frame's ShowBorder
// does.
void QtSite::Impl::PlaceAll() noexcept {
    picture1.OnPlacedAgain();
    for (detail::QtTextBox* box : {&text1, &text2, &text3}) box->PlaceAll();
    label1.PlaceAll();
    label2.PlaceAll();
}

// A site that is going keeps its widgets as they are. The surface and the frame
// first: the boxes and labels are placed inside them.
void QtSite::Impl::ApplyUpdates() {
    if (!handlers.Handlers() || !surface.View()) return;
    surface.ApplyUpdates();
    picture1.ApplyUpdates();
    for (detail::QtTextBox* box : {&text1, &text2, &text3}) box->ApplyUpdates();
    label1.ApplyUpdates();
    label2.ApplyUpdates();
}

// The surface is there from the start, for the container to place; what it holds comes with Create.
QtSite::QtSite(QtHost& host, QWidget* parent) : impl_(std::make_unique<Impl>(host)) {
    impl_->surface.CreateView(parent);
}

QtSite::~QtSite() = default;

// The order matters: the models come first because the views take their names from them, then the
// surface, the frame and what sits on the frame, each view needing its parent's widget.
void QtSite::Create(const platform::ControlDesign& design, platform::ControlHandlers& handlers) {
    Impl& s = *impl_;
    platform::core::BuildModels(s, design, handlers);
    s.surface.ShowBuilt();
    s.picture1.CreateView(s.surface.View());
    // The boxes in their reading order, which is Qt's tab order.
    for (detail::QtTextBox* box : {&s.text1, &s.text2, &s.text3}) box->CreateView(s.picture1.View());
    s.label1.CreateView(s.picture1.View());
    s.label2.CreateView(s.picture1.View());
    // CreateView only marks its parts as stale; this one report covers them all.
    s.updates.Changed();
}

void QtSite::InitNew() {
    // Declared first, so the scope is open before a handler runs and closes after the last one is
    // done.
    const platform::core::UpdateScope updates;
    platform::core::InitNew(impl_->handlers.Handlers(), impl_->handlers);
}

void QtSite::Load(platform::PropertyBag& bag) {
    const platform::core::UpdateScope updates;
    platform::core::Load(impl_->handlers.Handlers(), bag, impl_->handlers);
}

void QtSite::Save(platform::PropertyBag& bag) {
    const platform::core::UpdateScope updates;
    platform::core::Save(impl_->handlers.Handlers(), bag, impl_->handlers);
}

QWidget* QtSite::SurfaceWidget() const noexcept { return impl_->surface.View(); }

void QtSite::SetBounds(const QRect& pixels) {
    QWidget* widget = impl_->surface.View();
    if (widget == nullptr) return;
    const platform::core::UpdateScope updates;
    widget->setGeometry(pixels);
    // The model gets the size only; the position within the parent is the widget's alone.
    impl_->surface.Sized(pixels.width(), pixels.height());
}

// Converted from the model's size, not read from the widget's geometry.
QSize QtSite::PixelSize() const noexcept {
    return QSize(detail::PixelsX(impl_->surface.Width()), detail::PixelsY(impl_->surface.Height()));
}

void QtSite::TakeFocus() {
    const platform::core::UpdateScope updates;
    QWidget* widget = impl_->surface.View();
    if (widget != nullptr && widget->isVisible() && widget->isActiveWindow()) {
        // Qt's FocusIn event then reaches the event filter, which moves the control's focus. If
        // one of the control's widgets already has Qt's focus, it stays there.
        if (!impl_->Owns(QApplication::focusWidget())) widget->setFocus(Qt::TabFocusReason);
    } else {
        // A hidden widget or one in an inactive window gets no FocusIn event now, so the control's
        // focus is moved directly, to the surface with no box.
        impl_->focus.MoveTo(detail::ControlFocus{true, std::nullopt});
    }
}

bool QtSite::RunningHandlers() const noexcept { return impl_->handlers.Running(); }

platform::Surface& QtSite::UserControl() { return impl_->surface; }
platform::PictureBox& QtSite::Picture1() { return impl_->picture1; }
platform::TextBox& QtSite::Text1() { return impl_->text1; }
platform::TextBox& QtSite::Text2() { return impl_->text2; }
platform::TextBox& QtSite::Text3() { return impl_->text3; }
platform::Label& QtSite::Label1() { return impl_->label1; }
platform::Label& QtSite::Label2() { return impl_->label2; }

bool QtSite::AmbientUserMode() { return impl_->host.AmbientUserMode(); }
std::string QtSite::AmbientDisplayName() { return impl_->host.AmbientDisplayName(); }
FontRef QtSite::AmbientFont() { return impl_->host.AmbientFont(); }

void QtSite::PropertyChanged(std::string_view propertyName) { impl_->host.PropertyChanged(propertyName); }

void QtSite::RaiseEvent(EventId id, std::span<int16_t> args) {
    // Named so that it lasts until the host's call has returned; a temporary would be gone before
    // the call began.
    const auto depth = impl_->handlers.Event();
    impl_->host.RaiseEvent(id, args);
}

void QtSite::ShowModal(platform::Form& form) {
    // The dialog is gone when this returns, and a form still loaded after it has been sent Esc.
    impl_->RunModal([&] { detail::RunModalForm(*impl_, form); });
}

Twips QtSite::ScreenWidth() { return detail::ScreenWidthTwips(); }

Twips QtSite::ScreenHeight() { return detail::ScreenHeightTwips(); }

}  // namespace tarvik::qt
