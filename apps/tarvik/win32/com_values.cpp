#include "com_values.hpp"

#include <string>
#include <string_view>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/system_font.hpp>
#include <tarvik/com/variant_conversion.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/font.hpp>

namespace tarvik::host::win32 {

namespace {

using tarvik::com::ComPtr;
using tarvik::com::OwnedVariant;

// One member of an object read by name; Empty when it has none.
Variant Member(IDispatch& object, std::string_view member) {
    std::wstring name = com::Widened(member);
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return Variant();
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    OwnedVariant result;
    if (FAILED(object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result.Get(), nullptr,
                             nullptr)))
        return Variant();
    return FromComValue(*result.Get());
}

// A host's objects are fonts: copied member by member from the object the control
// hands out (a font it cannot take reads as Empty), and handed to the control as the
// system's standard font.
class HostObjects final : public com::ObjectCrossing {
public:
    Variant FromDispatch(IDispatch& object) const override {
        return Variant(
            ObjectRef(com::FontFromMembers([&object](std::string_view member) { return Member(object, member); })));
    }
    ComPtr<IDispatch> ToDispatch(const ObjectRef& object) const override {
        const auto font = std::dynamic_pointer_cast<Font>(object);
        return font ? com::NewSystemFont(font->Description()) : ComPtr<IDispatch>();
    }
};

const HostObjects kHostObjects;

}  // namespace

void ToComValue(const Variant& value, VARIANT* out) { com::ToVariant(value, out, kHostObjects); }

Variant FromComValue(const VARIANT& value) {
    const VARIANT& inner = V_VT(&value) == (VT_VARIANT | VT_BYREF) ? *V_VARIANTREF(&value) : value;
    const VARTYPE type = V_VT(&inner) & ~VT_BYREF;
    // An unsigned 32-bit value (a colour, OLE_COLOR) reads as the host's 32-bit integer of the same bits.
    if (type == VT_UI4)
        return Variant(static_cast<int32_t>((V_VT(&inner) & VT_BYREF) != 0 ? *V_UI4REF(&inner) : V_UI4(&inner)));
    // No literal writes an error value, not even a left-out argument.
    if (type == VT_ERROR) return Variant();
    try {
        return com::FromVariant(value, kHostObjects);
    } catch (const Error&) {
        return Variant();
    }
}

}  // namespace tarvik::host::win32
