#include "element_types.hpp"

namespace tarvik::typelib {

using server::ValueType;

namespace {

TYPEDESC Plain(VARTYPE vt) {
    TYPEDESC desc{};
    desc.vt = vt;
    return desc;
}

}  // namespace

TYPEDESC ElementTypes::Of(ValueType type) {
    switch (type) {
    case ValueType::Void: return Plain(VT_VOID);
    case ValueType::I2: return Plain(VT_I2);
    case ValueType::Boolean: return Plain(VT_BOOL);
    case ValueType::Text: return Plain(VT_BSTR);
    case ValueType::Variant: return Plain(VT_VARIANT);
    case ValueType::Date: return Plain(VT_DATE);
    case ValueType::Object: return Plain(VT_DISPATCH);
    case ValueType::Font: {
        // A font travels as an interface pointer, as its dispatch interface's users expect.
        TYPEDESC font = Plain(VT_USERDEFINED);
        font.hreftype = referenceOf_(type);
        return PointerTo(font);
    }
    default: {
        TYPEDESC named = Plain(VT_USERDEFINED);
        named.hreftype = referenceOf_(type);
        return named;
    }
    }
}

TYPEDESC ElementTypes::PointerTo(const TYPEDESC& pointee) {
    TYPEDESC pointer = Plain(VT_PTR);
    pointer.lptdesc = &pool_.emplace_back(pointee);
    return pointer;
}

}  // namespace tarvik::typelib
