#pragma once
// Values between COM's VARIANT and the control's Variant. Objects cross as
// dispatch interfaces both ways: the control's own objects (its font) wrapped in
// an IDispatch, and the caller's IDispatch wrapped in an Object.
#include <windows.h>
#include <oaidl.h>

#include <tarvik/platform/variant.hpp>
#include "com_ptr.hpp"

namespace tarvik::win32 {

// By-reference values are read through; a left-out optional argument is Missing.
// A type the control has no value for fails with error 13.
Variant FromVariant(const VARIANT& value);
// `out` must hold no value that needs freeing.
void ToVariant(const Variant& value, VARIANT* out);

ObjectRef FromDispatch(IDispatch* dispatch);
ComPtr<IDispatch> ToDispatch(const ObjectRef& object);

// The serial day of the control's dates and COM's DATE agree on the epoch.
inline DATE ToDate(Date d) noexcept { return static_cast<DATE>(d.serial); }

}  // namespace tarvik::win32
