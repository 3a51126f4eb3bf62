#pragma once
// Drawing the form from the controls' real geometry, read back from the
// framework: twips become character cells, one digit of the default font to a
// column and one box height to a row.
#include <cmath>
#include <optional>

#include <tarvik/script/control_view.hpp>
#include "demo_form.hpp"
#include "demo_terminal.hpp"

namespace tarvik::demo {

inline constexpr double kTwipsPerColumn = 105;  // a digit of "MS Sans Serif" 8.25
inline constexpr double kTwipsPerRow = 195;     // the height of a separator label

// Rounded to the nearest cell, a half away from zero.
inline int Columns(Twips x) noexcept { return static_cast<int>(std::lround(x / kTwipsPerColumn)); }
inline int Rows(Twips y) noexcept { return static_cast<int>(std::lround(y / kTwipsPerRow)); }

// An OLE colour as the nearest of the terminal's eight (system colours by their role).
Ink InkOf(platform::Colour colour) noexcept;
// Black or white, whichever reads on `background`.
Ink TextInkOn(Ink background) noexcept;

struct Caret {
    int row = -1, col = -1;  // none: row < 0
};

// One control, the corner of its border ring at (row, col), drawn no further right than lastCol.
// Returns the caret when the focus is in one of its boxes.
Caret DrawControl(const script::ControlView& view, int row, int col, int lastCol,
                  std::optional<platform::Box> focusedBox);

// The whole form, its top-left cell at (top, left), in `width` columns; returns the caret.
Caret DrawForm(DemoForm& form, int top, int left, int width);

}  // namespace tarvik::demo
