#include "dispatcher.hpp"

#include <algorithm>
#include <utility>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/wide_text.hpp>

namespace tarvik::wintest {

Outcome::Outcome(Outcome&& other) noexcept : hr(other.hr), value(other.value), exception(other.exception) {
    // The copied fields still share their BSTRs and references with the source. Emptying the
    // source leaves one owner; otherwise both destructors would free them.
    VariantInit(&other.value);
    other.exception = {};
}

Outcome::~Outcome() {
    VariantClear(&value);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
}

std::string Outcome::Text() const { return V_VT(&value) == VT_BSTR ? com::Narrowed(V_BSTR(&value)) : std::string(); }

DISPID Dispatcher::Id(std::wstring_view name) {
    std::wstring text(name);
    LPOLESTR names[] = {text.data()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(target_.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return DISPID_UNKNOWN;
    return id;
}

Outcome Dispatcher::Invoke(DISPID id, WORD flags, std::vector<VARIANT>& reversed, bool put) {
    DISPID named = DISPID_PROPERTYPUT;
    // A put names its one argument DISPID_PROPERTYPUT, as Automation requires, and passes no
    // result pointer.
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), put ? &named : nullptr,
                      static_cast<UINT>(reversed.size()), put ? 1u : 0u};
    Outcome outcome;
    UINT argumentError = 0;
    outcome.hr = target_.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, put ? nullptr : &outcome.value,
                                &outcome.exception, &argumentError);
    // A server may postpone its exception texts; the callback fills them in before the Outcome
    // leaves.
    if (outcome.exception.pfnDeferredFillIn != nullptr) outcome.exception.pfnDeferredFillIn(&outcome.exception);
    return outcome;
}

Outcome Dispatcher::Get(DISPID id) {
    std::vector<VARIANT> none;
    return Invoke(id, DISPATCH_PROPERTYGET, none, false);
}

Outcome Dispatcher::Put(DISPID id, VARIANT value, WORD flags) {
    std::vector<VARIANT> args{value};
    return Invoke(id, flags, args, true);
}

Outcome Dispatcher::Method(DISPID id, std::vector<VARIANT> args) {
    // DISPPARAMS holds arguments last to first: for {a, b}, b lands in rgvarg[0] and a in
    // rgvarg[1].
    std::reverse(args.begin(), args.end());
    return Invoke(id, DISPATCH_METHOD, args, false);
}

VARIANT Short(short value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I2;
    V_I2(&v) = value;
    return v;
}

VARIANT Long(long value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

VARIANT Bool(bool value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT Text(const wchar_t* value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(value);
    return v;
}

VARIANT Text(std::string_view utf8) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = com::Bstr(utf8).Detach();
    return v;
}

// The result points into `value`, which must outlive it.
VARIANT ByRef(VARIANT& value) {
    VARIANT v;
    VariantInit(&v);
    if (V_VT(&value) == VT_VARIANT) return v;
    V_VT(&v) = static_cast<VARTYPE>(V_VT(&value) | VT_BYREF);
    switch (V_VT(&value)) {
    case VT_I2: V_I2REF(&v) = &V_I2(&value); break;
    case VT_I4: V_I4REF(&v) = &V_I4(&value); break;
    case VT_BOOL: V_BOOLREF(&v) = &V_BOOL(&value); break;
    case VT_BSTR: V_BSTRREF(&v) = &V_BSTR(&value); break;
    default:
        // A type without its own case, such as VT_DATE, travels as a reference to the whole
        // VARIANT.
        V_VT(&v) = VT_VARIANT | VT_BYREF;
        V_VARIANTREF(&v) = &value;
        break;
    }
    return v;
}

bool ShowsToday(Dispatcher& control) {
    SYSTEMTIME before{}, after{};
    GetLocalTime(&before);
    short parts[3] = {};
    const wchar_t* names[3] = {L"Dia", L"Mes", L"A\u00f1o"};
    for (int i = 0; i < 3; ++i) {
        const Outcome read = control.Get(control.Id(names[i]));
        parts[i] = V_VT(&read.value) == VT_I2 ? V_I2(&read.value) : short{-1};
    }
    GetLocalTime(&after);
    const auto same = [&](const SYSTEMTIME& t) {
        return parts[0] == static_cast<short>(t.wDay) && parts[1] == static_cast<short>(t.wMonth) &&
               parts[2] == static_cast<short>(t.wYear);
    };
    return same(before) || same(after);
}

}  // namespace tarvik::wintest
