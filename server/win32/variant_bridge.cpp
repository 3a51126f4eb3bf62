#include "variant_bridge.hpp"

#include <cmath>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/server/guids.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "dispatch_object.hpp"
#include "object_dispatch.hpp"
#include "wide_text.hpp"

namespace tarvik::win32 {

namespace {

// A number of a type the control does not carry (bytes, currency, decimals...), as a double.
Variant AsDouble(const VARIANT& value) {
    VARIANT converted;
    VariantInit(&converted);
    // The call only reads its source, though it is not declared so.
    if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_R8))) Raise(kTypeMismatch);
    return Variant(V_R8(&converted));
}

}  // namespace

ObjectRef FromDispatch(IDispatch* dispatch) {
    if (dispatch == nullptr) return nullptr;
    if (ObjectRef ours = WrappedObject(dispatch)) return ours;
    return std::make_shared<DispatchObject>(ComPtr<IDispatch>::Share(dispatch));
}

ComPtr<IDispatch> ToDispatch(const ObjectRef& object) {
    if (object == nullptr) return {};
    if (const auto* theirs = dynamic_cast<const DispatchObject*>(object.get()))
        return ComPtr<IDispatch>::Share(theirs->Dispatch());
    // A font answers as the standard font's dispatch interface, which the type library names.
    if (dynamic_cast<const Font*>(object.get()) != nullptr) return NewObjectDispatch(object, ToGuid(server::kFontGuid));
    return NewObjectDispatch(object);
}

Variant FromVariant(const VARIANT& value) {
    if (V_VT(&value) == (VT_VARIANT | VT_BYREF)) return FromVariant(*V_VARIANTREF(&value));
    const bool byRef = (V_VT(&value) & VT_BYREF) != 0;
    switch (V_VT(&value) & ~VT_BYREF) {
    case VT_EMPTY: return Variant();
    case VT_NULL: return Variant::Null();
    case VT_ERROR:
        if ((byRef ? *V_ERRORREF(&value) : V_ERROR(&value)) == DISP_E_PARAMNOTFOUND) return Variant::Missing();
        Raise(kTypeMismatch);
    case VT_BOOL: return Variant(Boolean{byRef ? *V_BOOLREF(&value) : V_BOOL(&value)});
    case VT_I2: return Variant(static_cast<int16_t>(byRef ? *V_I2REF(&value) : V_I2(&value)));
    case VT_I4: return Variant(static_cast<int32_t>(byRef ? *V_I4REF(&value) : V_I4(&value)));
    case VT_R4: return Variant(byRef ? *V_R4REF(&value) : V_R4(&value));
    case VT_R8: return Variant(byRef ? *V_R8REF(&value) : V_R8(&value));
    case VT_DATE: {
        const DATE date = byRef ? *V_DATEREF(&value) : V_DATE(&value);
        return Variant(Date{static_cast<int32_t>(std::floor(date))});
    }
    case VT_BSTR: return Variant(Narrowed(byRef ? *V_BSTRREF(&value) : V_BSTR(&value)));
    case VT_DISPATCH: return Variant(FromDispatch(byRef ? *V_DISPATCHREF(&value) : V_DISPATCH(&value)));
    case VT_UNKNOWN: {
        IUnknown* unknown = byRef ? *V_UNKNOWNREF(&value) : V_UNKNOWN(&value);
        if (unknown == nullptr) return Variant(ObjectRef());
        ComPtr<IDispatch> dispatch = ComPtr<IUnknown>::Share(unknown).As<IDispatch>(IID_IDispatch);
        if (!dispatch) Raise(kTypeMismatch);
        return Variant(FromDispatch(dispatch.Get()));
    }
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_CY:
    case VT_DECIMAL: return AsDouble(value);
    default: Raise(kTypeMismatch);
    }
}

void ToVariant(const Variant& value, VARIANT* out) {
    VariantInit(out);
    switch (value.type()) {
    case Variant::Type::Empty: return;
    case Variant::Type::Missing:
        V_VT(out) = VT_ERROR;
        V_ERROR(out) = DISP_E_PARAMNOTFOUND;
        return;
    case Variant::Type::Null: V_VT(out) = VT_NULL; return;
    case Variant::Type::Boolean:
        V_VT(out) = VT_BOOL;
        V_BOOL(out) = value.get_if<Boolean>()->value;
        return;
    case Variant::Type::I2:
        V_VT(out) = VT_I2;
        V_I2(out) = *value.get_if<int16_t>();
        return;
    case Variant::Type::I4:
        V_VT(out) = VT_I4;
        V_I4(out) = *value.get_if<int32_t>();
        return;
    case Variant::Type::R4:
        V_VT(out) = VT_R4;
        V_R4(out) = *value.get_if<float>();
        return;
    case Variant::Type::R8:
        V_VT(out) = VT_R8;
        V_R8(out) = *value.get_if<double>();
        return;
    case Variant::Type::Date:
        V_VT(out) = VT_DATE;
        V_DATE(out) = ToDate(*value.get_if<Date>());
        return;
    case Variant::Type::Text: {
        Bstr text(*value.text());
        V_VT(out) = VT_BSTR;
        V_BSTR(out) = text.Detach();
        return;
    }
    case Variant::Type::Object: {
        ComPtr<IDispatch> dispatch = ToDispatch(*value.object());
        V_VT(out) = VT_DISPATCH;
        V_DISPATCH(out) = dispatch.Detach();
        return;
    }
    }
}

}  // namespace tarvik::win32
