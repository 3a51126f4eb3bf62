#pragma once
// Twips and pixels through the screen's logical pixels per inch, OLE colours as
// QColors, and text widths in the control's fonts.
#include <QColor>
#include <QFont>
#include <QRect>

#include <string_view>

#include <tarvik/platform/core/pixel_scale.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/qt/qt_fonts.hpp>

namespace tarvik::qt::detail {

using platform::Colour;
using platform::Twips;

// The screen's scale, read once; the functions below are in its terms.
const platform::core::PixelScale& Scale() noexcept;
Twips TwipsPerPixelX() noexcept;
Twips TwipsPerPixelY() noexcept;
int PixelsX(Twips t) noexcept;
int PixelsY(Twips t) noexcept;
// A rectangle in twips in whole pixels; a negative size shows as nothing.
QRect PixelRectOf(Twips left, Twips top, Twips width, Twips height) noexcept;
Twips ScreenWidthTwips() noexcept;
Twips ScreenHeightTwips() noexcept;

// A system colour (high bit set) is the application palette's colour of that role now.
QColor ColorOf(Colour c);
// The width of a text in a font, in twips.
Twips MeasureText(const FontDescription& font, std::string_view text);

}  // namespace tarvik::qt::detail
