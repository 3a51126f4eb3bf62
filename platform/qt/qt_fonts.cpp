/*
 * Converts between QFont and the framework's font description, field by field, with the size in
 * points and the name as UTF-8.
 */
#include <tarvik/platform/qt/qt_fonts.hpp>

namespace tarvik::qt {

FontDescription DescriptionOf(const QFont& font) {
    FontDescription description;
    description.name = font.family().toStdString();
    // A font given in pixels has no point size (-1): the description keeps its default.
    if (font.pointSizeF() > 0) description.size = font.pointSizeF();
    description.bold = font.bold();
    description.italic = font.italic();
    description.underline = font.underline();
    description.strikethrough = font.strikeOut();
    return description;
}

// The size has to be above zero: Qt refuses a point size of zero or less with a warning and keeps
// the size it had.
QFont QFontOf(const FontDescription& description) {
    QFont font(QString::fromStdString(description.name));
    font.setPointSizeF(description.size);
    font.setBold(description.bold);
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    font.setStrikeOut(description.strikethrough);
    return font;
}

}  // namespace tarvik::qt
