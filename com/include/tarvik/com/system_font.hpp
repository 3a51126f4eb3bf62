#pragma once
// The system's standard font object (IFontDisp) made from the control's font, the
// form in which a font crosses to a container: in a property bag, as an ambient
// property, as a host's argument.
#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string_view>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::com {

// Null when the system makes none.
ComPtr<IDispatch> NewSystemFont(const FontDescription& font);

// The font a font object describes: its Name, Size, Bold, Italic, Underline and
// Strikethrough, each read by `member` (through the object's IDispatch) and taken by
// the platform font's rules, so that a size no font has stops the copy with its error.
using FontMemberReader = std::function<Variant(std::string_view member)>;
FontRef FontFromMembers(const FontMemberReader& member);

}  // namespace tarvik::com
