// The screen's logical DPI and size, OLE colours and fonts as Qt has them.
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

}  // namespace

const platform::core::PixelScale& Scale() noexcept {
    static const platform::core::PixelScale scale(Screen() ? Screen()->logicalDotsPerInchX() : 96,
                                                  Screen() ? Screen()->logicalDotsPerInchY() : 96);
    return scale;
}

Twips TwipsPerPixelX() noexcept { return Scale().TwipsPerPixelX(); }
Twips TwipsPerPixelY() noexcept { return Scale().TwipsPerPixelY(); }
int PixelsX(Twips t) noexcept { return Scale().PixelsX(t); }
int PixelsY(Twips t) noexcept { return Scale().PixelsY(t); }

QRect PixelRectOf(Twips left, Twips top, Twips width, Twips height) noexcept {
    const platform::core::PixelRect r = Scale().RectOf(left, top, width, height);
    return QRect(r.x, r.y, r.width, r.height);
}

Twips ScreenWidthTwips() noexcept { return Screen() ? Scale().TwipsX(Screen()->size().width()) : 0; }
Twips ScreenHeightTwips() noexcept { return Screen() ? Scale().TwipsY(Screen()->size().height()) : 0; }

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
