#include <tarvik/com/variant_conversion.hpp>

#include <cmath>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::com {

namespace {

Variant AsDouble(const VARIANT& value) {
    OwnedVariant converted;
    // The call only reads its source, though it is not declared so.
    if (FAILED(VariantChangeType(converted.Get(), const_cast<VARIANT*>(&value), 0, VT_R8))) Raise(kTypeMismatch);
    return Variant(V_R8(converted.Get()));
}

Variant FromObject(IDispatch* object, const ObjectCrossing& objects) {
    return object == nullptr ? Variant(ObjectRef()) : objects.FromDispatch(*object);
}

}  // namespace

Variant FromVariant(const VARIANT& value, const ObjectCrossing& objects) {
    if (V_VT(&value) == (VT_VARIANT | VT_BYREF)) return FromVariant(*V_VARIANTREF(&value), objects);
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
        // The whole part is the day, before the epoch too: -1.25 is 6:00 on the day -1.
        const DATE date = byRef ? *V_DATEREF(&value) : V_DATE(&value);
        return Variant(Date{static_cast<int32_t>(std::trunc(date))});
    }
    case VT_BSTR: return Variant(Narrowed(byRef ? *V_BSTRREF(&value) : V_BSTR(&value)));
    case VT_DISPATCH: return FromObject(byRef ? *V_DISPATCHREF(&value) : V_DISPATCH(&value), objects);
    case VT_UNKNOWN: {
        IUnknown* unknown = byRef ? *V_UNKNOWNREF(&value) : V_UNKNOWN(&value);
        if (unknown == nullptr) return Variant(ObjectRef());
        ComPtr<IDispatch> dispatch = ComPtr<IUnknown>::Share(unknown).As<IDispatch>(IID_IDispatch);
        if (!dispatch) Raise(kTypeMismatch);
        return objects.FromDispatch(*dispatch.Get());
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

void ToVariant(const Variant& value, VARIANT* out, const ObjectCrossing& objects) {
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
        const ObjectRef& object = *value.object();
        ComPtr<IDispatch> dispatch = object == nullptr ? ComPtr<IDispatch>() : objects.ToDispatch(object);
        V_VT(out) = VT_DISPATCH;
        V_DISPATCH(out) = dispatch.Detach();
        return;
    }
    }
}

}  // namespace tarvik::com
