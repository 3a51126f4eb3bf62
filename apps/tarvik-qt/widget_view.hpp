#pragma once
// What `show` prints of a control, read back from its widgets as a user sees
// them, and the event loop run between a script's commands.
#include <QWidget>

#include <tarvik/script/control_view.hpp>

namespace tarvik::qthost {

float TwipsPerPixelX();
float TwipsPerPixelY();

// The control whose outermost widget is `surface`, from its widgets.
script::ControlView ViewOf(QWidget* surface);

// Lets every posted event work (a focus brought back, a box answered). Off screen no
// window becomes active again when a modal box closes: `form` (none: null) is made the
// active window again whenever none is.
void PumpUntilIdle();
void KeepActive(QWidget* form);

}  // namespace tarvik::qthost
