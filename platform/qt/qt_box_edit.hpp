#pragma once
// The QLineEdit a box shows itself in: the box's own handling of a key, called
// behind the control's key preview, and a focus loss that keeps the selection, as
// the control's boxes keep theirs when the focus leaves them.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarvik::qt::detail {

class BoxEdit final : public QLineEdit {
public:
    explicit BoxEdit(QWidget* parent) : QLineEdit(parent) {}
    void Default(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }

protected:
    void focusOutEvent(QFocusEvent* event) override {
        // QLineEdit drops the selection on any focus loss but a window's or a popup's.
        QFocusEvent kept(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QLineEdit::focusOutEvent(event->reason() == Qt::PopupFocusReason ? event : &kept);
    }
};

}  // namespace tarvik::qt::detail
