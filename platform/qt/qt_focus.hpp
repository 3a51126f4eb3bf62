#pragma once
// The control's focus: the core's focus machine, driven by the widgets' focus
// events. A move the control asks for while a LostFocus handler runs replaces
// the move in progress, and Qt's focus is brought to it once the event that
// started the move is done.
#include <QPointer>
#include <QWidget>

#include <tarvik/platform/core/control_focus.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/qt/qt_site.hpp>

namespace tarvik::qt::detail {

using platform::core::ControlFocus;

class FocusModel : public platform::core::ViewFocus<FocusModel, QtSite::Impl> {
public:
    explicit FocusModel(QtSite::Impl& site) noexcept : ViewFocus(site) {}
    // Qt's focus moved: `place` is ours, or it went to `next`, a widget that may be outside.
    void WidgetGained(ControlFocus place, Qt::FocusReason reason);
    void WidgetLost(QWidget* next, Qt::FocusReason reason);
    // Brings Qt's focus to the control's, once the event loop is back.
    void PostSync();
    void Sync();

    // What the core's focus asks of the widgets.
    void FocusView(const ControlFocus& place);
    void MoveReplaced() { PostSync(); }

private:
    QWidget* WidgetOf(ControlFocus place) const;
    bool Ignored(Qt::FocusReason reason) const noexcept;

    int suspended_ = 0;
    bool syncPending_ = false;
    QPointer<QWidget> leftFor_;  // where Qt's focus went when it last left the control
};

// For as long as it lives a modal box or form is up: Qt's focus going to it and
// coming back moves no control's focus.
class ModalBoxScope {
public:
    ModalBoxScope() noexcept;
    ~ModalBoxScope();
    ModalBoxScope(const ModalBoxScope&) = delete;
    ModalBoxScope& operator=(const ModalBoxScope&) = delete;
};
bool ModalBoxUp() noexcept;

}  // namespace tarvik::qt::detail
