#include <tarvik/com/system_font.hpp>

#include <olectl.h>

#include <array>
#include <cmath>
#include <string>

#include <tarvik/com/wide_text.hpp>

namespace tarvik::com {

ComPtr<IDispatch> NewSystemFont(const FontDescription& font) {
    const std::wstring name = Widened(font.name);
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = const_cast<LPOLESTR>(name.c_str());
    desc.cySize.int64 = static_cast<LONGLONG>(std::llround(font.size * 10000.0));
    desc.sWeight = static_cast<SHORT>(font.bold ? FW_BOLD : FW_NORMAL);
    desc.sCharset = DEFAULT_CHARSET;
    desc.fItalic = font.italic;
    desc.fUnderline = font.underline;
    desc.fStrikethrough = font.strikethrough;
    ComPtr<IDispatch> out;
    if (FAILED(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(out.Out())))) return {};
    return out;
}

FontRef FontFromMembers(const FontMemberReader& member) {
    static constexpr std::array<std::string_view, 6> kMembers = {"Name",   "Size",      "Bold",
                                                                 "Italic", "Underline", "Strikethrough"};
    const FontRef copy = MakeFont();
    for (const std::string_view name : kMembers) copy->Let(name, member(name));
    return copy;
}

}  // namespace tarvik::com
