// GDI fonts for the control's font objects, and text measured in them.
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/win32/window_internal.hpp"

namespace tarvik::win32::detail {
namespace {

using FontKey = std::tuple<std::string, double, bool, bool, bool, bool>;

FontKey KeyOf(const FontDescription& f) { return {f.name, f.size, f.bold, f.italic, f.underline, f.strikethrough}; }

// Fonts are few (a form's handful of descriptions) and shared by every control:
// made once, kept for the module's life.
struct FontTable {
    std::mutex lock;
    std::map<FontKey, HFONT> fonts;
};

FontTable& Table() {
    static FontTable table;
    return table;
}

HFONT Make(const FontDescription& f) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    LOGFONTW lf{};
    lf.lfHeight = -static_cast<LONG>(std::lround(f.size * dpi / 72.0));
    lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfStrikeOut = f.strikethrough;
    lf.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = Widened(f.name).substr(0, LF_FACESIZE - 1);
    face.copy(lf.lfFaceName, face.size());
    HFONT font = CreateFontIndirectW(&lf);
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

HFONT FontHandle(const FontDescription& font) {
    FontTable& table = Table();
    const std::lock_guard<std::mutex> guard(table.lock);
    auto [at, added] = table.fonts.try_emplace(KeyOf(font), nullptr);
    if (added) at->second = Make(font);
    return at->second;
}

Twips MeasureText(const FontDescription& font, std::string_view text) {
    const std::wstring wide = Widened(text);
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    const HGDIOBJ old = SelectObject(screen, FontHandle(font));
    SIZE size{};
    GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return static_cast<Twips>(size.cx) * TwipsPerPixelX();
}

}  // namespace tarvik::win32::detail
