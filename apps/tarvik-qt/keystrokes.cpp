/*
 * Turns a script's text and key names into Qt key press and release events. Text is read one code
 * point at a time and each is looked up as a key of a US keyboard, while a name is looked up
 * whole. Both ways end in Deliver, which sends to whichever widget has the focus at that moment,
 * so the focus has to be set before either entry point is called.
 */
#include "keystrokes.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <optional>

#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/key_layout.hpp>
#include <tarvik/platform/utf8.hpp>
#include <tarvik/script/key_names.hpp>
#include "widget_view.hpp"

namespace tarvik::qthost {
namespace {

using namespace platform::keys;

// The bits combine: a shift of 3 gives Shift and Control together, and bits above 4 are ignored.
Qt::KeyboardModifiers ModifiersOf(int16_t shift) {
    Qt::KeyboardModifiers m;
    if (shift & 1) m |= Qt::ShiftModifier;
    if (shift & 2) m |= Qt::ControlModifier;
    if (shift & 4) m |= Qt::AltModifier;
    return m;
}

// The Qt key of a named key's code.
int QtKeyOf(int16_t code) {
    switch (code) {
    case kBackspace: return Qt::Key_Backspace;
    case kTab: return Qt::Key_Tab;
    case kEnter: return Qt::Key_Return;
    case kEscape: return Qt::Key_Escape;
    case kEnd: return Qt::Key_End;
    case kHome: return Qt::Key_Home;
    case kLeft: return Qt::Key_Left;
    case kUp: return Qt::Key_Up;
    case kRight: return Qt::Key_Right;
    case kDown: return Qt::Key_Down;
    case kDelete: return Qt::Key_Delete;
    default: break;
    }
    // Counts on both runs of function keys being consecutive: kF1 + 4 becomes Qt::Key_F1 + 4,
    // which is Key_F5.
    if (code >= kF1 && code < kF1 + 12) return Qt::Key_F1 + (code - kF1);
    return Qt::Key_unknown;
}

// One keystroke to the widget that has the focus now: the key down, then up.
void Deliver(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        PumpUntilIdle();
        // Looked up again for the release, since the press may have moved the focus; with no focus
        // the rest of the keystroke is dropped.
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) return;
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(focus, &event);
        PumpUntilIdle();
    }
}

// The Qt key that makes a character: a letter's or digit's own, any other Latin-1 character's
// upper case, as Qt names them; none beyond.
int QtKeyOfCharacter(char32_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 'A');
    const QString upper = QString::fromUcs4(&c, 1).toUpper();
    // U+00E9 gives 0xC9, but U+00FF has its upper case at U+0178, beyond Latin-1, and falls
    // through to unknown.
    if (upper.size() == 1 && upper.at(0).unicode() <= 0xFF && upper.at(0).unicode() > ' ') return upper.at(0).unicode();
    if (c == ' ') return Qt::Key_Space;
    return Qt::Key_unknown;
}

}  // namespace

void TypeText(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = utf8::NextCodePoint(text, pos);
        const CharacterKey key = UsKeyFor(c);
        // The test on c keeps printable characters out of this branch, whatever code their key
        // has.
        if (const int named = QtKeyOf(key.code); named != Qt::Key_unknown && c < ' ') {
            Deliver(named, ModifiersOf(key.shift), c == '\n' ? QStringLiteral("\r") : QString::fromUcs4(&c, 1));
            continue;
        }
        Deliver(QtKeyOfCharacter(c), ModifiersOf(key.shift), QString::fromUcs4(&c, 1));
    }
}

bool PressKey(std::string_view name, int16_t shift) {
    const std::optional<script::NamedKey> key = script::KeyNamed(name);
    if (!key) return false;
    const QString text = key->character ? QString(QChar(static_cast<char16_t>(*key->character))) : QString();
    Deliver(QtKeyOf(key->code), ModifiersOf(shift), text);
    return true;
}

}  // namespace tarvik::qthost
