#pragma once
// Values between COM's VARIANT and the control's Variant, as the server converts
// them. Objects cross as dispatch interfaces both ways: the control's own objects
// (its font) wrapped in an IDispatch, and the caller's IDispatch wrapped in an Object.
#include <windows.h>
#include <oaidl.h>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::win32 {

// The conversion of tarvik/com/variant_conversion.hpp with the server's objects.
Variant FromVariant(const VARIANT& value);
// `out` must hold no value that needs freeing.
void ToVariant(const Variant& value, VARIANT* out);

ObjectRef FromDispatch(IDispatch* dispatch);
com::ComPtr<IDispatch> ToDispatch(const ObjectRef& object);

}  // namespace tarvik::win32
