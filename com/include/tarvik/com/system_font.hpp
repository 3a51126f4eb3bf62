#pragma once
// The system's standard font object (IFontDisp) made from the control's font, the
// form in which a font crosses to a container: in a property bag, as an ambient
// property, as a host's argument.
#include <windows.h>
#include <oaidl.h>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/platform/font.hpp>

namespace tarvik::com {

// Null when the system makes none.
ComPtr<IDispatch> NewSystemFont(const FontDescription& font);

}  // namespace tarvik::com
