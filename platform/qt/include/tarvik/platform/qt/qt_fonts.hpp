#pragma once
// The control's font description and Qt's font, one from the other: family, size in
// points, bold, italic, underline and strikeout. For the framework's widgets and for
// whatever embeds the control in a Qt form.
#include <QFont>

#include <tarvik/platform/font.hpp>

namespace tarvik::qt {

FontDescription DescriptionOf(const QFont& font);
QFont QFontOf(const FontDescription& description);

}  // namespace tarvik::qt
