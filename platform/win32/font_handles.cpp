// GDI fonts for the control's font objects, and text measured in them.
#include "font_handles.hpp"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include <tarvik/com/wide_text.hpp>
#include "units.hpp"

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
    const std::wstring face = com::Widened(f.name).substr(0, LF_FACESIZE - 1);
    face.copy(lf.lfFaceName, face.size());
    HFONT font = CreateFontIndirectW(&lf);
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The memory DC and the widths measured on it, for the module's life like the fonts.
struct Measurer {
    std::mutex lock;
    HDC dc = nullptr;
    HFONT selected = nullptr;
    std::map<std::pair<HFONT, std::string>, Twips> widths;
};

constexpr size_t kMaxKeptWidths = 256;

Measurer& TheMeasurer() {
    static Measurer measurer;
    return measurer;
}

}  // namespace

void ReleaseFontHandles() noexcept {
    FontTable& table = Table();
    {
        const std::lock_guard<std::mutex> guard(table.lock);
        for (const auto& [key, font] : table.fonts) DeleteObject(font);  // a stock font ignores it
        table.fonts.clear();
    }
    Measurer& m = TheMeasurer();
    const std::lock_guard<std::mutex> guard(m.lock);
    if (m.dc) DeleteDC(m.dc);
    m.dc = nullptr;
    m.selected = nullptr;
    m.widths.clear();
}

HFONT FontHandle(const FontDescription& font) {
    FontTable& table = Table();
    const std::lock_guard<std::mutex> guard(table.lock);
    auto [at, added] = table.fonts.try_emplace(KeyOf(font), nullptr);
    if (added) at->second = Make(font);
    return at->second;
}

// A layout measures the same few texts (digits, separators) over and over: the
// widths are kept, a bounded number of them, and measured on a memory DC made
// once rather than on a screen DC got and released for each.
Twips MeasureText(const FontDescription& font, std::string_view text) {
    const HFONT handle = FontHandle(font);
    Measurer& m = TheMeasurer();
    const std::lock_guard<std::mutex> guard(m.lock);
    auto key = std::make_pair(handle, std::string(text));
    if (const auto at = m.widths.find(key); at != m.widths.end()) return at->second;
    if (!m.dc) m.dc = CreateCompatibleDC(nullptr);
    if (!m.dc) return 0;
    if (m.selected != handle) {
        SelectObject(m.dc, handle);
        m.selected = handle;
    }
    const std::wstring wide = com::Widened(text);
    SIZE size{};
    GetTextExtentPoint32W(m.dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    const Twips width = static_cast<Twips>(size.cx) * TwipsPerPixelX();
    if (m.widths.size() >= kMaxKeptWidths) m.widths.clear();
    m.widths.emplace(std::move(key), width);
    return width;
}

}  // namespace tarvik::win32::detail
