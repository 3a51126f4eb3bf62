#pragma once
// Key preview: the surface sees each key before the box that has the focus.
// KeyDown's arguments are shared by the surface's handler, the box's handler and
// the box's default action, so a handler's change is what the next step sees; a
// character whose KeyAscii a handler made 0 is swallowed, and the box that has
// the focus when the handler returns takes it; the key-up is a key message of its
// own and carries the key as pressed.
//
// `run(handlerName, call)` runs one handler behind the back-end's barrier; the
// default actions are the back-end's (an edit in memory, or the native box).
#include <cstdint>
#include <optional>
#include <string_view>

#include <tarvik/platform/core/handler_names.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

// `boxDefault(keyCode)`: the focused box's own handling of the key, as the handlers left it.
template <class Run, class BoxDefault>
void PreviewKeyDown(Run&& run, std::optional<Box> box, int16_t keyCode, int16_t shift, BoxDefault&& boxDefault) {
    run(std::string_view("UserControl_KeyDown"), [&](ControlHandlers& h) { h.UserControl_KeyDown(keyCode, shift); });
    if (!box) return;
    const Box which = *box;
    run(BoxHandlerName(which, BoxEvent::KeyDown), [&](ControlHandlers& h) { h.Box_KeyDown(which, keyCode, shift); });
    boxDefault(keyCode);
}

// `focusedBox()`: the box of this control that has the focus now, if any;
// `typeChar(box, keyAscii)`: that box takes the character.
template <class Run, class FocusedBox, class TypeChar>
void PreviewKeyPress(Run&& run, int16_t keyAscii, FocusedBox&& focusedBox, TypeChar&& typeChar) {
    run(std::string_view("UserControl_KeyPress"), [&](ControlHandlers& h) { h.UserControl_KeyPress(keyAscii); });
    if (keyAscii == 0) return;
    if (const std::optional<Box> now = focusedBox()) typeChar(*now, keyAscii);
}

// `boxDefault()`: the focused box's own handling of the key-up.
template <class Run, class BoxDefault>
void PreviewKeyUp(Run&& run, std::optional<Box> box, int16_t keyCode, int16_t shift, BoxDefault&& boxDefault) {
    run(std::string_view("UserControl_KeyUp"), [&](ControlHandlers& h) { h.UserControl_KeyUp(keyCode, shift); });
    if (box) boxDefault();
}

}  // namespace tarvik::platform::core
