// The control's focus as its widgets' focus events move it, and the handlers a
// move raises, before the call or event that caused it returns.
#include "qt_focus.hpp"

#include <QApplication>
#include <QMetaObject>

#include "qt_site_impl.hpp"

namespace tarvik::qt::detail {
namespace {

thread_local int modalBoxes = 0;

}  // namespace

ModalBoxScope::ModalBoxScope() noexcept { ++modalBoxes; }
ModalBoxScope::~ModalBoxScope() { --modalBoxes; }
bool ModalBoxUp() noexcept { return modalBoxes > 0; }

// A sync still to come (after a modal box) is no reason to wait: the request is where the
// focus goes now, and the sync then finds Qt's focus there. A widget that cannot take Qt's
// focus (hidden, in an inactive window) leaves the move to the core.
void FocusModel::FocusView(const ControlFocus& place) {
    QWidget* widget = WidgetOf(place);
    if (suspended_ == 0 && !ModalBoxUp() && widget != nullptr && widget->isVisible() && widget->isEnabled() &&
        widget->isActiveWindow())
        widget->setFocus(Qt::OtherFocusReason);
}

// The window's own activation (another application, a popup) moves no control's focus:
// the widget that had it gets it back with the window.
bool FocusModel::Ignored(Qt::FocusReason reason) const noexcept {
    return suspended_ != 0 || syncPending_ || ModalBoxUp() || reason == Qt::ActiveWindowFocusReason ||
           reason == Qt::PopupFocusReason;
}

void FocusModel::WidgetGained(ControlFocus place, Qt::FocusReason reason) {
    // The window's return gives Qt's focus to the widget that had it last, which the
    // control's focus may have left meanwhile (a modal box came up as it moved): it goes
    // back where the control's focus is.
    if (reason == Qt::ActiveWindowFocusReason && suspended_ == 0 && !ModalBoxUp() && place != focus_) {
        PostSync();
        return;
    }
    if (Ignored(reason)) return;
    MoveTo(place);
}

void FocusModel::WidgetLost(QWidget* next, Qt::FocusReason reason) {
    if (next != nullptr && !site_.Owns(next)) leftFor_ = next;
    if (Ignored(reason) || site_.Owns(next)) return;
    MoveTo(ControlFocus{});
}

void FocusModel::PostSync() {
    QWidget* surface = site_.surface.View();
    if (syncPending_ || surface == nullptr) return;
    syncPending_ = true;
    QMetaObject::invokeMethod(
        surface, [this] { Sync(); }, Qt::QueuedConnection);
}

// A modal box that closes gives Qt's focus back to the widget that had it when the box
// opened, which may be a box the control's focus has left since: it goes on where it went.
void FocusModel::Sync() {
    syncPending_ = false;
    if (!focus_.inside) {
        if (site_.Owns(QApplication::focusWidget()) && leftFor_ && leftFor_->isVisible()) {
            ++suspended_;
            leftFor_->setFocus(Qt::OtherFocusReason);
            --suspended_;
        }
        return;
    }
    QWidget* widget = WidgetOf(focus_);
    if (widget == nullptr || widget->hasFocus() || !widget->isVisible()) return;
    ++suspended_;
    widget->setFocus(Qt::OtherFocusReason);
    --suspended_;
}

QWidget* FocusModel::WidgetOf(ControlFocus place) const {
    if (place.box) return site_.BoxOf(*place.box).Edit();
    return site_.surface.View();
}

}  // namespace tarvik::qt::detail
