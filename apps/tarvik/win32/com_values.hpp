#pragma once
// Values between a script's literals and COM's VARIANT, as a late-bound host
// passes and reads them: fonts as the system's standard font object.
#include <windows.h>
#include <oaidl.h>

#include <tarvik/platform/variant.hpp>

namespace tarvik::host::win32 {

// `out` must hold no value that needs freeing. An object other than a font is Nothing.
void ToComValue(const Variant& value, VARIANT* out);
// By-reference values are read through; a font object is read member by member.
// A type no literal writes reads as Empty.
Variant FromComValue(const VARIANT& value);

}  // namespace tarvik::host::win32
