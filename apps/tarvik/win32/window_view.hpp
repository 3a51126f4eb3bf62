#pragma once
// What `show` prints, read from the control's real windows: the surface, the
// frame and the three EDIT boxes, their places in twips from the window
// rectangles, the boxes' texts, selections and read-only state, the frame's
// colour and border as painted, and where the window focus is.
#include <windows.h>

#include <tarvik/script/control_view.hpp>

namespace tarvik::host::win32 {

struct ControlWindows {
    HWND surface = nullptr;
    HWND frame = nullptr;
    HWND boxes[3] = {};
};

// Twips in one pixel of the screen along LOGPIXELSX or LOGPIXELSY.
float TwipsPerPixel(int axis);
// An extent in HIMETRIC (hundredths of a millimetre) in whole pixels of the screen.
SIZE PixelsOf(SIZEL extent);

// Finds the frame and the boxes under a control's surface window.
ControlWindows FindWindows(HWND surface);
// The labels have no window: their lines stay empty.
script::ControlView ViewOf(const ControlWindows& windows);

}  // namespace tarvik::host::win32
