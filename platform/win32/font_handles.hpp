#pragma once
// One GDI font for each description, kept for the module's life.
#include <windows.h>

#include <string_view>

#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::win32::detail {

using platform::Twips;

HFONT FontHandle(const FontDescription& font);
// The width of a text in a font, in twips: measured once on a memory DC, then remembered.
Twips MeasureText(const FontDescription& font, std::string_view text);
// Deletes the fonts and the memory DC, for the module's unload.
void ReleaseFontHandles() noexcept;

}  // namespace tarvik::win32::detail
