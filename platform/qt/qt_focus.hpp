#pragma once
// The control's focus: the core's focus machine, driven by the widgets' focus
// events. A move the control asks for while a LostFocus handler runs replaces
// the move in progress, and Qt's focus is brought to it once the event that
// started the move is done.
#include <QPointer>
#include <QWidget>

#include <optional>

#include <tarvik/platform/core/focus_machine.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/qt/qt_site.hpp>

namespace tarvik::qt::detail {

// Where the control's focus is: outside it, on its surface, or in a box.
struct ControlFocus {
    bool inside = false;
    std::optional<Box> box;
    friend bool operator==(const ControlFocus&, const ControlFocus&) = default;
};

class FocusModel {
public:
    explicit FocusModel(QtSite::Impl& site) : site_(site) {}
    ControlFocus Place() const noexcept { return focus_; }
    void MoveTo(ControlFocus target);
    // A box asks for the focus (TextBox::SetFocus).
    void Request(Box box);
    // Qt's focus moved: `place` is ours, or it went to `next`, a widget that may be outside.
    void WidgetGained(ControlFocus place, Qt::FocusReason reason);
    void WidgetLost(QWidget* next, Qt::FocusReason reason);
    // Brings Qt's focus to the control's, once the event loop is back.
    void PostSync();
    void Sync();

    // The focus machine's peer: the handlers a move raises.
    static bool ControlOf(const ControlFocus& place) noexcept { return place.inside; }
    bool TakesFocus(const ControlFocus& place) const noexcept;
    void LostFocus(const ControlFocus& place);
    void GotFocus(const ControlFocus& place);
    void FocusLeft() {}
    void FocusEntered() {}
    void MoveReplaced() { PostSync(); }

private:
    QWidget* WidgetOf(ControlFocus place) const;
    bool Ignored(Qt::FocusReason reason) const noexcept;

    QtSite::Impl& site_;
    ControlFocus focus_;
    platform::core::FocusMachine<ControlFocus, FocusModel> machine_{focus_, *this};
    int suspended_ = 0;
    bool syncPending_ = false;
    unsigned moves_ = 0;
    QPointer<QWidget> leftFor_;  // where Qt's focus went when it last left the control  // counts the moves, so a
                                 // request sees whether its setFocus moved the focus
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
