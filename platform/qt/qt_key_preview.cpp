// Key preview and focus events on Qt.
#include "qt_key_preview.hpp"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <tarvik/platform/core/key_preview.hpp>
#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/key_layout.hpp>
#include "qt_site_impl.hpp"

namespace tarvik::qt::detail {
namespace {

using namespace platform::keys;

int16_t ShiftOf(Qt::KeyboardModifiers modifiers) noexcept {
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

// The key code of a key that types no character of its own.
int16_t NamedKeyCode(int key) noexcept {
    switch (key) {
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return kEnd;
    case Qt::Key_Home: return kHome;
    case Qt::Key_Left: return kLeft;
    case Qt::Key_Up: return kUp;
    case Qt::Key_Right: return kRight;
    case Qt::Key_Down: return kDown;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return kDelete;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<int16_t>(kF1 + (key - Qt::Key_F1));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>(key);
    return 0;
}

// The Qt key of a key code a handler wrote; letters and digits are their own.
int QtKeyOf(int16_t code) noexcept {
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Delete, Qt::Key_Insert}) {
        if (NamedKeyCode(key) == code) return key;
    }
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;
    return Qt::Key_unknown;
}

// The key code as a US keyboard gives it: the named keys by their name, the others by
// the character they type.
int16_t KeyCodeOf(const QKeyEvent& event) noexcept {
    if (const int16_t named = NamedKeyCode(event.key())) return named;
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    return UsKeyFor(text.at(0).unicode()).code;
}

// The character a keystroke carries: 16 bits, so one beyond them types as '?'. Delete types none.
std::optional<int16_t> KeyAsciiOf(const QKeyEvent& event) noexcept {
    if (event.key() == Qt::Key_Delete) return std::nullopt;
    if (event.key() == Qt::Key_Backtab) return kTab;
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    if (text.at(0).isSurrogate()) return static_cast<int16_t>('?');
    return static_cast<int16_t>(text.at(0).unicode());
}

// The keys a box acts on at their key-down: the caret's moves, Delete and the
// Control shortcuts (copy, cut, paste, undo). Up and Down move no caret of a
// single-line box; the characters are typed at their key press.
bool BoxActsOnKeyDown(int16_t code, int16_t shift) noexcept {
    switch (code) {
    case kLeft:
    case kRight:
    case kHome:
    case kEnd:
    case kDelete:
    case 45: return true;
    case 0:
    case kUp:
    case kDown:
    case kBackspace:
    case kTab:
    case kEnter:
    case kEscape: return false;
    default: return (shift & 2) != 0;
    }
}

// Tab or Shift+Tab, without Control or Alt.
bool IsFocusKey(const QKeyEvent& event) noexcept {
    return (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) &&
           (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
}

}  // namespace

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<ControlFocus> at = site_.PlaceOf(watched);
    if (!at) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const platform::core::UpdateScope updates;
        auto& key = static_cast<QKeyEvent&>(*event);
        // The form's focus keys are the container's: the control sees no key of them.
        if (at->box && IsFocusKey(key) && site_.host.TabMovesFocus()) {
            site_.MoveFocusByTab(*at->box, key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier) == 0);
            return true;
        }
        if (!site_.AcceptsKeys(at->box)) return true;
        const int16_t shift = ShiftOf(key.modifiers());
        platform::core::PreviewKeyDown(site_.handlers, at->box, KeyCodeOf(key), shift, [&](int16_t code) {
            QtTextBox& box = site_.BoxOf(*at->box);
            if (!BoxActsOnKeyDown(code, shift) || box.CollapsedSelection(code, (shift & 1) != 0)) return;
            // The key as the handlers left it, without the character it types.
            const int qtKey = code == KeyCodeOf(key) ? key.key() : QtKeyOf(code);
            QKeyEvent down(QEvent::KeyPress, qtKey, key.modifiers(), (shift & 2) != 0 ? key.text() : QString());
            box.Default(&down);
        });
        if (const std::optional<int16_t> ascii = KeyAsciiOf(key)) {
            const auto focusedBox = [&]() -> std::optional<Box> {
                const ControlFocus now = site_.focus.Place();
                if (!now.inside) return std::nullopt;
                return now.box;
            };
            const auto typeChar = [&](Box box, int16_t typed) { site_.BoxOf(box).TypeChar(typed); };
            platform::core::PreviewKeyPress(site_.handlers, *ascii, focusedBox, typeChar);
        }
        return true;
    }
    case QEvent::KeyRelease: {
        const platform::core::UpdateScope updates;
        auto& key = static_cast<QKeyEvent&>(*event);
        if (!site_.AcceptsKeys(at->box)) return true;
        platform::core::PreviewKeyUp(site_.handlers, at->box, KeyCodeOf(key), ShiftOf(key.modifiers()), [] {});
        return true;
    }
    case QEvent::WindowActivate:
        // A QLineEdit without the focus drops its selection when its window becomes active
        // again (after a modal box, say); a box keeps its selection whatever has the focus.
        return at->box.has_value();
    case QEvent::FocusIn: {
        const platform::core::UpdateScope updates;
        site_.focus.WidgetGained(*at, static_cast<QFocusEvent&>(*event).reason());
        return false;
    }
    case QEvent::FocusOut: {
        const platform::core::UpdateScope updates;
        site_.focus.WidgetLost(QApplication::focusWidget(), static_cast<QFocusEvent&>(*event).reason());
        return false;
    }
    default: return false;
    }
}

}  // namespace tarvik::qt::detail
