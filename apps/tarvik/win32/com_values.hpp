#pragma once
// Values between a script's literals and COM's VARIANT, as a late-bound host
// passes and reads them: fonts as the system's standard font object.
#include <windows.h>
#include <oaidl.h>

#include <tarvik/platform/variant.hpp>

namespace tarvik::host::win32 {

// An owned VARIANT, cleared when it goes.
struct ComValue {
    ComValue() { VariantInit(&value); }
    ComValue(const ComValue&) = delete;
    ComValue& operator=(const ComValue&) = delete;
    ~ComValue() { VariantClear(&value); }
    VARIANT value;
};

// `out` must hold no value that needs freeing.
void ToComValue(const Variant& value, VARIANT* out);
// By-reference values are read through; a font object is read member by member.
// A type no literal writes reads as Empty.
Variant FromComValue(const VARIANT& value);

}  // namespace tarvik::host::win32
