/*
 * Reads a control's state back from its live widgets and runs the event loop between script
 * commands. ViewOf finds the inner frame, boxes and labels by object name, turns their pixel
 * geometry into twips and works out which part has the focus. It sees only what the widgets hold
 * at that moment, so pending events should be pumped first. PumpUntilIdle does that, and also
 * reactivates the window last given to KeepActive, which the two share through one static pointer.
 */
#include "widget_view.hpp"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

#include <tarvik/platform/core/pixel_scale.hpp>

namespace tarvik::qthost {
namespace {

// A widget's place inside its parent's frame, in twips.
script::ElementView Placed(const QWidget* widget) {
    QRect r = widget->geometry();
    // A child's geometry counts from its parent's outer corner. Taking off the contents' corner
    // makes it count from inside the border: x 10 in a frame with a 2-pixel border gives 8.
    if (const auto* parent = qobject_cast<const QFrame*>(widget->parentWidget()))
        r.translate(-parent->contentsRect().topLeft());
    script::ElementView v;
    v.left = static_cast<float>(r.left()) * TwipsPerPixelX();
    v.top = static_cast<float>(r.top()) * TwipsPerPixelY();
    v.width = static_cast<float>(r.width()) * TwipsPerPixelX();
    v.height = static_cast<float>(r.height()) * TwipsPerPixelY();
    return v;
}

// Positions in characters, as the control counts them; the QLineEdit counts UTF-16 units.
int32_t Chars(const QString& text, int units) { return static_cast<int32_t>(text.left(units).toUcs4().size()); }

// A box that was not found gives a default view, so ViewOf can pass on its lookups unchecked.
script::ElementView BoxView(const QLineEdit* box) {
    if (box == nullptr) return {};
    script::ElementView v = Placed(box);
    const QString text = box->text();
    v.text = text.toStdString();
    if (box->hasSelectedText()) {
        v.selStart = Chars(text, box->selectionStart());
        // Both ends are counted from the start of the text and then subtracted, so a surrogate
        // pair counts once. With one such pair before a selected letter, units 2 to 3 become start
        // 1 and length 1.
        v.selLength = Chars(text, box->selectionStart() + box->selectionLength()) - v.selStart;
    } else {
        v.selStart = Chars(text, box->cursorPosition());
    }
    v.locked = box->isReadOnly();
    return v;
}

script::ElementView LabelView(const QLabel* label) {
    if (label == nullptr) return {};
    script::ElementView v = Placed(label);
    v.text = label->text().toStdString();
    return v;
}

// The colour the frame is painted in, as a Windows colour value (red in the low byte).
platform::Colour PaintedColour(const QWidget* widget) {
    const QColor c = widget->palette().color(widget->backgroundRole());
    // Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023.
    return static_cast<platform::Colour>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The primary screen's, as the framework reads it for the control.
platform::core::PixelScale ScreenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
}

}  // namespace

float TwipsPerPixelX() { return ScreenScale().TwipsPerPixelX(); }
float TwipsPerPixelY() { return ScreenScale().TwipsPerPixelY(); }

// The surface must not be null, as it is searched before any check. If it is no frame, or holds no
// Picture1, the view comes back with its defaults.
script::ControlView ViewOf(QWidget* surface) {
    script::ControlView view;
    const auto* outer = qobject_cast<const QFrame*>(surface);
    const auto* frame = surface->findChild<const QFrame*>(QStringLiteral("Picture1"));
    if (outer == nullptr || frame == nullptr) return view;
    view.width = static_cast<float>(outer->width()) * TwipsPerPixelX();
    view.height = static_cast<float>(outer->height()) * TwipsPerPixelY();
    view.scaleWidth = static_cast<float>(outer->contentsRect().width()) * TwipsPerPixelX();
    view.borderStyle = outer->frameShape() != QFrame::NoFrame ? 1 : 0;
    view.enabled = outer->isEnabled();
    view.picture1 = Placed(frame);
    view.picture1.borderStyle = frame->frameShape() != QFrame::NoFrame ? 1 : 0;
    view.picture1.backColor = PaintedColour(frame);
    const QLineEdit* boxes[3] = {frame->findChild<const QLineEdit*>(QStringLiteral("Text1")),
                                 frame->findChild<const QLineEdit*>(QStringLiteral("Text2")),
                                 frame->findChild<const QLineEdit*>(QStringLiteral("Text3"))};
    view.text1 = BoxView(boxes[0]);
    view.text2 = BoxView(boxes[1]);
    view.text3 = BoxView(boxes[2]);
    view.label1 = LabelView(frame->findChild<const QLabel*>(QStringLiteral("Label1")));
    view.label2 = LabelView(frame->findChild<const QLabel*>(QStringLiteral("Label2")));
    const QWidget* focus = QApplication::focusWidget();
    script::ControlFocus at{focus == surface, std::nullopt};
    for (const script::Box box : {script::Box::Text1, script::Box::Text2, script::Box::Text3}) {
        // The box's enumerator is the index into boxes, so the array has to stay in the
        // enumerators' order. A focused box replaces the answer for the surface itself.
        if (focus != nullptr && focus == boxes[static_cast<int>(box)]) at = {true, box};
    }
    view.focus = script::FocusName(at);
    return view;
}

namespace {

// The QPointer turns null by itself when the window is destroyed, so a later pump never touches a
// dead form.
QPointer<QWidget>& UserWindow() {
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

void KeepActive(QWidget* form) { UserWindow() = form; }

void PumpUntilIdle() {
    // One round can cause work for the next, such as the activation at its end. The count is
    // fixed, so whatever the fourth round causes waits for a later call.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QWidget* form = UserWindow();
        // An open modal box is left alone: activating the form then would take the activation from
        // it.
        if (form != nullptr && QApplication::activeWindow() == nullptr && QApplication::activeModalWidget() == nullptr)
            QApplication::setActiveWindow(form);
    }
}

}  // namespace tarvik::qthost
