#include "late_binding.hpp"

#include <optional>
#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/variant_conversion.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/server/dispatch.hpp>
#include <tarvik/server/type_library.hpp>
#include "error_barrier.hpp"
#include "variant_bridge.hpp"

namespace tarvik::win32 {
namespace {

using server::Member;
using server::ValueType;

constexpr WORD kPutFlags = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;

// The value as the type library declares the member's result.
void ToDeclared(ValueType type, const Variant& value, VARIANT* out) {
    VariantInit(out);
    switch (type) {
    case ValueType::Void: return;
    case ValueType::I2:
        V_VT(out) = VT_I2;
        V_I2(out) = conv::ToI2(value);
        return;
    case ValueType::Boolean:
        V_VT(out) = VT_BOOL;
        V_BOOL(out) = conv::ToBoolean(value);
        return;
    case ValueType::Text:
        V_BSTR(out) = com::Bstr(conv::ToText(value)).Detach();
        V_VT(out) = VT_BSTR;
        return;
    case ValueType::Date:
        V_VT(out) = VT_DATE;
        V_DATE(out) = com::ToDate(conv::CDate(value));
        return;
    case ValueType::OleColor:
        // The signed form of the same bits: a script language has no unsigned 32-bit type,
        // and &H80000008 is the negative Long -2147483640 to it.
        V_VT(out) = VT_I4;
        V_I4(out) = conv::ToI4(value);
        return;
    case ValueType::Variant:
    case ValueType::Font:
    case ValueType::Object: ToVariant(value, out); return;
    default:  // the enumerations travel as long
        V_VT(out) = VT_I4;
        V_I4(out) = conv::ToI4(value);
        return;
    }
}

// A failed vtable call as IDispatch reports it: the control's errors as exceptions.
HRESULT AsInvokeResult(HRESULT hr, EXCEPINFO* exception) {
    if (SUCCEEDED(hr) || HRESULT_FACILITY(hr) != FACILITY_CONTROL) return hr;
    com::ComPtr<IErrorInfo> info;
    std::string description;
    if (GetErrorInfo(0, info.Out()) == S_OK && info) {
        com::Bstr text;
        if (SUCCEEDED(info->GetDescription(text.Out()))) description = com::Narrowed(text.Get());
    }
    return ReportException(
        description.empty() ? Error(ControlErrorNumber(hr)) : Error(ControlErrorNumber(hr), description), exception);
}

// The object an argument carries, as Font's write takes it.
com::ComPtr<IDispatch> DispatchArgument(const VARIANT& value) {
    if (V_VT(&value) == (VT_VARIANT | VT_BYREF)) return DispatchArgument(*V_VARIANTREF(&value));
    const bool byRef = (V_VT(&value) & VT_BYREF) != 0;
    switch (V_VT(&value) & ~VT_BYREF) {
    case VT_DISPATCH: return com::ComPtr<IDispatch>::Share(byRef ? *V_DISPATCHREF(&value) : V_DISPATCH(&value));
    case VT_UNKNOWN: {
        IUnknown* unknown = byRef ? *V_UNKNOWNREF(&value) : V_UNKNOWN(&value);
        if (unknown == nullptr) return {};
        com::ComPtr<IDispatch> dispatch = com::ComPtr<IUnknown>::Share(unknown).As<IDispatch>(IID_IDispatch);
        if (!dispatch) Raise(kTypeMismatch);
        return dispatch;
    }
    case VT_EMPTY: return {};
    default: Raise(kTypeMismatch);
    }
}

// A colour is an unsigned 32-bit value to the type library and a signed one to the
// control and to scripts: either form is taken, as the same bits.
Variant ArgumentOf(const Member& m, const VARIANT& value) {
    if (m.writeArgument.type == ValueType::OleColor) {
        const VARIANT& inner = V_VT(&value) == (VT_VARIANT | VT_BYREF) ? *V_VARIANTREF(&value) : value;
        const bool byRef = (V_VT(&inner) & VT_BYREF) != 0;
        switch (V_VT(&inner) & ~VT_BYREF) {
        case VT_UI4: return Variant(static_cast<int32_t>(byRef ? *V_UI4REF(&inner) : V_UI4(&inner)));
        case VT_UINT: return Variant(static_cast<int32_t>(byRef ? *V_UINTREF(&inner) : V_UINT(&inner)));
        default: break;
        }
    }
    return FromVariant(value);
}

struct Outcome {
    HRESULT hr = S_OK;
    UINT argument = 0;  // for DISP_E_PARAMNOTFOUND and DISP_E_TYPEMISMATCH
};

// A method's arguments in declared order; named ones by their position, left-out optional ones Missing.
Outcome MethodArguments(const Member& m, const DISPPARAMS& params, std::vector<Variant>& args) {
    const UINT count = params.cArgs, named = params.cNamedArgs, positional = count - named;
    const std::size_t declared = m.arguments.size();
    if (count > declared) return {DISP_E_BADPARAMCOUNT};
    std::vector<std::optional<Variant>> slots(declared);
    // IDispatch passes the arguments last to first, the named ones at the front.
    for (UINT i = 0; i < positional; ++i) slots[i] = FromVariant(params.rgvarg[count - 1 - i]);
    for (UINT j = 0; j < named; ++j) {
        const DISPID at = params.rgdispidNamedArgs[j];
        if (at < static_cast<DISPID>(positional) || static_cast<std::size_t>(at) >= declared || slots[at])
            return {DISP_E_PARAMNOTFOUND, j};
        slots[static_cast<std::size_t>(at)] = FromVariant(params.rgvarg[j]);
    }
    std::size_t used = 0;
    for (std::size_t i = 0; i < declared; ++i)
        if (slots[i]) used = i + 1;
    for (std::size_t i = 0; i < used; ++i) {
        if (!slots[i] && !m.arguments[i].optional) return {DISP_E_PARAMNOTOPTIONAL};
        args.push_back(slots[i] ? *slots[i] : Variant::Missing());
    }
    if (used < declared && !m.arguments[used].optional) return {DISP_E_PARAMNOTOPTIONAL};
    return {};
}

Outcome Call(ITarvik& object, Tarvik& control, const Member& m, WORD flags, const DISPPARAMS& params, VARIANT* result,
             EXCEPINFO* exception) {
    const bool font = m.type == ValueType::Font;
    if (m.kind == server::MemberKind::Method) {
        if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0) return {DISP_E_MEMBERNOTFOUND};
        std::vector<Variant> args;
        if (const Outcome bad = MethodArguments(m, params, args); FAILED(bad.hr)) return bad;
        server::Invoke(control, m.dispid, server::InvokeKind::Method, args);
        if (result != nullptr) VariantInit(result);
        return {};
    }
    if ((flags & kPutFlags) != 0) {
        if (m.write == server::Write::None) return {DISP_E_MEMBERNOTFOUND};
        if ((flags & DISPATCH_PROPERTYPUTREF) != 0 && (flags & DISPATCH_PROPERTYPUT) == 0 && !font)
            return {DISP_E_MEMBERNOTFOUND};
        if (params.cArgs != 1) return {DISP_E_BADPARAMCOUNT};
        if (params.cNamedArgs == 1 && params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) return {DISP_E_PARAMNOTFOUND};
        if (font) return {AsInvokeResult(object.putref_Font(DispatchArgument(params.rgvarg[0]).Get()), exception)};
        // Text takes any value, even one the control has no type for: the object's write decides.
        if (m.dispid == DISPID_VALUE) return {AsInvokeResult(object.put_Text(&params.rgvarg[0]), exception)};
        Variant value = ArgumentOf(m, params.rgvarg[0]);
        server::Invoke(control, m.dispid, server::InvokeKind::PropertyPut, std::span<Variant>(&value, 1));
        return {};
    }
    if ((flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) == 0) return {DISP_E_MEMBERNOTFOUND};
    if (params.cArgs != 0) return {DISP_E_BADPARAMCOUNT};
    if (font) {
        IDispatch* read = nullptr;
        const HRESULT hr = AsInvokeResult(object.get_Font(&read), exception);
        if (FAILED(hr)) return {hr};
        if (result == nullptr) {
            if (read != nullptr) read->Release();
            return {};
        }
        VariantInit(result);
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = read;
        return {};
    }
    const Variant value = server::Invoke(control, m.dispid, server::InvokeKind::PropertyGet, {});
    if (result != nullptr) ToDeclared(m.type, value, result);
    return {};
}

}  // namespace

HRESULT CheckNamesCall(REFIID iid, LPOLESTR* names, UINT count, DISPID* ids) noexcept {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (count == 0) return S_OK;
    if (ids == nullptr) return E_POINTER;
    if (names == nullptr) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
        if (names[i] == nullptr) return E_INVALIDARG;
    return S_OK;
}

HRESULT CheckInvokeCall(REFIID iid, const DISPPARAMS* params) noexcept {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (params == nullptr) return E_INVALIDARG;
    if (params->cArgs > 0 && params->rgvarg == nullptr) return E_INVALIDARG;
    if (params->cNamedArgs > params->cArgs) return E_INVALIDARG;
    if (params->cNamedArgs > 0 && params->rgdispidNamedArgs == nullptr) return E_INVALIDARG;
    return S_OK;
}

HRESULT MemberIds(LPOLESTR* names, UINT count, DISPID* ids) noexcept {
    return Guarded([&] {
        if (count == 0) return S_OK;
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        // Only the control's members: IUnknown's and IDispatch's functions are no members of it.
        const Member* m = server::MemberNamed(com::Narrowed(std::wstring_view(names[0])));
        if (m == nullptr) return DISP_E_UNKNOWNNAME;
        ids[0] = m->dispid;
        HRESULT hr = S_OK;
        for (UINT i = 1; i < count; ++i) {
            const std::string name = com::Narrowed(std::wstring_view(names[i]));
            for (std::size_t at = 0; at < m->arguments.size(); ++at)
                if (conv::NamesEqual(m->arguments[at].name, name)) ids[i] = static_cast<DISPID>(at);
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    });
}

HRESULT InvokeMember(ITarvik& object, Tarvik& control, DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result,
                     EXCEPINFO* exception, UINT* argumentError) noexcept {
    return GuardedDispatch(exception, [&] {
        const Member* m = server::MemberWithId(static_cast<int32_t>(id));
        if (m == nullptr) return DISP_E_MEMBERNOTFOUND;
        const Outcome outcome = Call(object, control, *m, flags, params, result, exception);
        if ((outcome.hr == DISP_E_PARAMNOTFOUND || outcome.hr == DISP_E_TYPEMISMATCH) && argumentError != nullptr)
            *argumentError = outcome.argument;
        return outcome.hr;
    });
}

}  // namespace tarvik::win32
