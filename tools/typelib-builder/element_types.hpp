#pragma once
// TYPEDESCs for the description's value types. A pointer type points into the
// pool, so the pool outlives every FUNCDESC built from it.
#include <windows.h>
#include <oaidl.h>

#include <deque>
#include <functional>

#include <tarvik/server/type_library.hpp>

namespace tarvik::typelib {

class ElementTypes {
public:
    // The type reference of a user-defined type (an enumeration, OLE_COLOR, Font), by value type.
    using ReferenceOf = std::function<HREFTYPE(server::ValueType)>;
    explicit ElementTypes(ReferenceOf referenceOf) : referenceOf_(std::move(referenceOf)) {}

    TYPEDESC Of(server::ValueType type);
    // A pointer to the type: a by-reference argument or a result slot.
    TYPEDESC PointerTo(const TYPEDESC& pointee);

private:
    ReferenceOf referenceOf_;
    std::deque<TYPEDESC> pool_;
};

}  // namespace tarvik::typelib
