#pragma once
// Values between COM's VARIANT and the control's Variant. Every side converts the
// plain values alike; objects cross as each side has them (the server wraps its
// own objects and the caller's, a host copies fonts), through an ObjectCrossing.
#include <windows.h>
#include <oaidl.h>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::com {

class ObjectCrossing {
public:
    virtual ~ObjectCrossing() = default;
    // The object a VARIANT holds, never null, as the control's value.
    virtual Variant FromDispatch(IDispatch& object) const = 0;
    // The control's object, never null, as an IDispatch.
    virtual ComPtr<IDispatch> ToDispatch(const ObjectRef& object) const = 0;
};

// By-reference values are read through; a left-out optional argument is Missing;
// a null object is Nothing. A type the control has no value for (an error value
// other than a left-out argument, an object without IDispatch, an array...) fails
// with error 13; numbers of other types (bytes, currency, decimals...) read as Double.
Variant FromVariant(const VARIANT& value, const ObjectCrossing& objects);
// `out` must hold no value that needs freeing. Nothing is a null VT_DISPATCH.
void ToVariant(const Variant& value, VARIANT* out, const ObjectCrossing& objects);

// The serial day of the control's dates and COM's DATE agree on the epoch.
inline DATE ToDate(Date d) noexcept { return static_cast<DATE>(d.serial); }

}  // namespace tarvik::com
