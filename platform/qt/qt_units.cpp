// Twips through the screen's logical DPI, OLE colours and fonts as Qt has them.
#include "qt_units.hpp"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace tarvik::qt::detail {
namespace {

QScreen* Screen() noexcept { return QGuiApplication::primaryScreen(); }

Twips TwipsPer(double dpi) noexcept { return 1440.0f / static_cast<Twips>(dpi > 0 ? dpi : 96); }

}  // namespace

Twips TwipsPerPixelX() noexcept {
    static const Twips perPixel = TwipsPer(Screen() ? Screen()->logicalDotsPerInchX() : 96);
    return perPixel;
}

Twips TwipsPerPixelY() noexcept {
    static const Twips perPixel = TwipsPer(Screen() ? Screen()->logicalDotsPerInchY() : 96);
    return perPixel;
}

int PixelsX(Twips t) noexcept { return static_cast<int>(std::lround(t / TwipsPerPixelX())); }
int PixelsY(Twips t) noexcept { return static_cast<int>(std::lround(t / TwipsPerPixelY())); }

QRect PixelRectOf(Twips left, Twips top, Twips width, Twips height) noexcept {
    return QRect(PixelsX(left), PixelsY(top), std::max(0, PixelsX(width)), std::max(0, PixelsY(height)));
}

Twips ScreenWidthTwips() noexcept {
    return Screen() ? static_cast<Twips>(Screen()->size().width()) * TwipsPerPixelX() : 0;
}

Twips ScreenHeightTwips() noexcept {
    return Screen() ? static_cast<Twips>(Screen()->size().height()) * TwipsPerPixelY() : 0;
}

// The system colours the control names, by their index, as the palette's roles.
QColor ColorOf(Colour c) {
    const auto value = static_cast<uint32_t>(c);
    if ((value & 0x80000000u) == 0) return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    const QPalette palette = QGuiApplication::palette();
    switch (value & 0xFF) {
    case 5: return palette.color(QPalette::Base);
    case 8: return palette.color(QPalette::Text);
    case 15: return palette.color(QPalette::Button);
    case 18: return palette.color(QPalette::ButtonText);
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);
    default: return palette.color(QPalette::Window);
    }
}

// Whole pixels, as the text is drawn. A layout measures the same few short texts
// (digits, separators) some twenty times a keystroke: the metrics of the last font
// and the widths it gave are kept.
Twips MeasureText(const FontDescription& font, std::string_view text) {
    struct Measurer {
        std::optional<FontDescription> font;
        std::optional<QFontMetricsF> metrics;
        std::map<std::string, Twips, std::less<>> widths;
    };
    static Measurer& m = *new Measurer;  // never destroyed: it would outlive the application's fonts
    constexpr std::size_t kMaxKeptWidths = 256;
    if (m.font != font) {
        m.font = font;
        m.metrics.emplace(QFontOf(font));
        m.widths.clear();
    }
    if (const auto at = m.widths.find(text); at != m.widths.end()) return at->second;
    const qreal pixels =
        m.metrics->horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    const Twips width = static_cast<Twips>(std::ceil(pixels)) * TwipsPerPixelX();
    if (m.widths.size() >= kMaxKeptWidths) m.widths.clear();
    m.widths.emplace(std::string(text), width);
    return width;
}

}  // namespace tarvik::qt::detail
