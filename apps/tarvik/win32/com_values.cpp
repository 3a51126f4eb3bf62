#include "com_values.hpp"

#include <olectl.h>

#include <cmath>
#include <string>

#include <tarvik/platform/font.hpp>
#include "com_ptr.hpp"
#include "wide_text.hpp"

namespace tarvik::host::win32 {

namespace {

using tarvik::win32::Bstr;
using tarvik::win32::ComPtr;
using tarvik::win32::Narrowed;
using tarvik::win32::Widened;

ComPtr<IDispatch> StandardFont(const FontDescription& d) {
    const std::wstring name = Widened(d.name);
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = const_cast<LPOLESTR>(name.c_str());
    desc.cySize.int64 = std::llround(d.size * 10000);
    desc.sWeight = d.bold ? FW_BOLD : FW_NORMAL;
    desc.sCharset = DEFAULT_CHARSET;
    desc.fItalic = d.italic;
    desc.fUnderline = d.underline;
    desc.fStrikethrough = d.strikethrough;
    ComPtr<IDispatch> font;
    OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(font.Out()));
    return font;
}

// One member of an object read by name; Empty when it has none.
Variant Member(IDispatch& object, const wchar_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return Variant();
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ComValue result;
    if (FAILED(object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result.value, nullptr,
                             nullptr)))
        return Variant();
    return FromComValue(result.value);
}

bool Flag(const Variant& v) {
    const Boolean* b = v.get_if<Boolean>();
    return b != nullptr && b->value != 0;
}

Variant FontOf(IDispatch* object) {
    if (object == nullptr) return Variant(ObjectRef());
    FontDescription d;
    const Variant name = Member(*object, L"Name");
    if (const std::string* text = name.text()) d.name = *text;
    const Variant size = Member(*object, L"Size");
    if (const double* r8 = size.get_if<double>()) d.size = *r8;
    d.bold = Flag(Member(*object, L"Bold"));
    d.italic = Flag(Member(*object, L"Italic"));
    d.underline = Flag(Member(*object, L"Underline"));
    d.strikethrough = Flag(Member(*object, L"Strikethrough"));
    return Variant(ObjectRef(MakeFont(std::move(d))));
}

Variant AsDouble(const VARIANT& value) {
    ComValue converted;
    if (FAILED(VariantChangeType(&converted.value, const_cast<VARIANT*>(&value), 0, VT_R8))) return Variant();
    return Variant(V_R8(&converted.value));
}

}  // namespace

void ToComValue(const Variant& value, VARIANT* out) {
    VariantInit(out);
    switch (value.type()) {
    case Variant::Type::Empty: return;
    case Variant::Type::Null: V_VT(out) = VT_NULL; return;
    case Variant::Type::Missing:
        V_VT(out) = VT_ERROR;
        V_ERROR(out) = DISP_E_PARAMNOTFOUND;
        return;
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
        // Serial days and COM's DATE share their epoch.
        V_VT(out) = VT_DATE;
        V_DATE(out) = static_cast<DATE>(value.get_if<Date>()->serial);
        return;
    case Variant::Type::Text:
        V_VT(out) = VT_BSTR;
        V_BSTR(out) = Bstr(*value.text()).Detach();
        return;
    case Variant::Type::Object: {
        const auto font = std::dynamic_pointer_cast<Font>(*value.object());
        V_VT(out) = VT_DISPATCH;
        V_DISPATCH(out) = font ? StandardFont(font->Description()).Detach() : nullptr;
        return;
    }
    }
}

Variant FromComValue(const VARIANT& value) {
    if (V_VT(&value) == (VT_VARIANT | VT_BYREF)) return FromComValue(*V_VARIANTREF(&value));
    const bool byRef = (V_VT(&value) & VT_BYREF) != 0;
    switch (V_VT(&value) & ~VT_BYREF) {
    case VT_NULL: return Variant::Null();
    case VT_BOOL: return Variant(Boolean{byRef ? *V_BOOLREF(&value) : V_BOOL(&value)});
    case VT_I2: return Variant(static_cast<int16_t>(byRef ? *V_I2REF(&value) : V_I2(&value)));
    case VT_I4: return Variant(static_cast<int32_t>(byRef ? *V_I4REF(&value) : V_I4(&value)));
    case VT_R4: return Variant(byRef ? *V_R4REF(&value) : V_R4(&value));
    case VT_R8: return Variant(byRef ? *V_R8REF(&value) : V_R8(&value));
    case VT_DATE: return Variant(Date{static_cast<int32_t>(std::floor(byRef ? *V_DATEREF(&value) : V_DATE(&value)))});
    case VT_BSTR: return Variant(Narrowed(byRef ? *V_BSTRREF(&value) : V_BSTR(&value)));
    case VT_DISPATCH: return FontOf(byRef ? *V_DISPATCHREF(&value) : V_DISPATCH(&value));
    case VT_UNKNOWN: {
        IUnknown* unknown = byRef ? *V_UNKNOWNREF(&value) : V_UNKNOWN(&value);
        if (unknown == nullptr) return Variant(ObjectRef());
        ComPtr<IDispatch> dispatch = ComPtr<IUnknown>::Share(unknown).As<IDispatch>(IID_IDispatch);
        return FontOf(dispatch.Get());
    }
    // An unsigned 32-bit value (a colour, OLE_COLOR) reads as the host's 32-bit integer of the same bits.
    case VT_UI4: return Variant(static_cast<int32_t>(byRef ? *V_UI4REF(&value) : V_UI4(&value)));
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_INT:
    case VT_UINT:
    case VT_CY:
    case VT_DECIMAL: return AsDouble(value);
    default: return Variant();
    }
}

}  // namespace tarvik::host::win32
