#pragma once
// The container's ambient properties, read from its client site's dispatch
// interface each time the control asks; a container without them gives the defaults.
#include <windows.h>
#include <ocidl.h>

#include <string>

#include <tarvik/platform/font.hpp>

namespace tarvik::win32 {

bool AmbientUserMode(IOleClientSite* site);
std::string AmbientDisplayName(IOleClientSite* site, std::string_view fallback);
// A font of the control's own, copied from the container's.
FontRef AmbientFont(IOleClientSite* site);

}  // namespace tarvik::win32
