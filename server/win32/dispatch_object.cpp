#include "dispatch_object.hpp"

#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/error.hpp>
#include "error_barrier.hpp"
#include "variant_bridge.hpp"

namespace tarvik::win32 {

namespace {

// The VARIANTs of one call, cleared however the call ends.
class Arguments {
public:
    explicit Arguments(std::span<const Variant> args) : values_(args.size()) {
        for (VARIANT& value : values_) VariantInit(&value);
        // IDispatch takes the arguments last to first.
        for (std::size_t i = 0; i < args.size(); ++i) ToVariant(args[i], &values_[args.size() - 1 - i]);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    ~Arguments() {
        for (VARIANT& value : values_) VariantClear(&value);
    }
    VARIANT* Data() noexcept { return values_.empty() ? nullptr : values_.data(); }
    UINT Count() const noexcept { return static_cast<UINT>(values_.size()); }

private:
    std::vector<VARIANT> values_;
};

[[noreturn]] void RaiseFrom(HRESULT hr, com::OwnedExceptionInfo& exception) {
    exception.Complete();
    const HRESULT code = exception->scode != 0 ? exception->scode : static_cast<HRESULT>(exception->wCode);
    std::string description = com::Narrowed(exception->bstrDescription);
    if (hr != DISP_E_EXCEPTION) {
        if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME) Raise(kObjectDoesNotSupport);
        if (hr == DISP_E_BADPARAMCOUNT) Raise(kWrongArgumentCount);
        if (hr == DISP_E_TYPEMISMATCH) Raise(kTypeMismatch);
        if (const int32_t number = ControlErrorNumber(hr)) Raise(number);
        Raise(kObjectDoesNotSupport);
    }
    const int32_t number = ControlErrorNumber(code) != 0 ? ControlErrorNumber(code) : exception->wCode;
    if (number == 0) Raise(kObjectDoesNotSupport);
    if (description.empty()) Raise(number);
    throw Error(number, description);
}

}  // namespace

DISPID DispatchObject::IdOf(std::string_view member) {
    std::wstring name = com::Widened(member);
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) Raise(kObjectDoesNotSupport);
    return id;
}

Variant DispatchObject::Invoke(DISPID id, WORD flags, std::span<const Variant> args) {
    Arguments values(args);
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{values.Data(), nullptr, values.Count(), 0};
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    com::OwnedVariant result;
    com::OwnedExceptionInfo exception;
    const HRESULT hr =
        dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.Get(), exception.Get(), nullptr);
    if (FAILED(hr)) RaiseFrom(hr, exception);
    return FromVariant(*result.Get());
}

Variant DispatchObject::Get(std::string_view member) {
    return Invoke(IdOf(member), DISPATCH_PROPERTYGET | DISPATCH_METHOD, {});
}

void DispatchObject::Let(std::string_view member, const Variant& value) {
    Invoke(IdOf(member), DISPATCH_PROPERTYPUT, std::span<const Variant>(&value, 1));
}

Variant DispatchObject::Call(std::string_view member, std::span<const Variant> args) {
    return Invoke(IdOf(member), DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
}

Variant DispatchObject::DefaultValue() { return Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}); }

}  // namespace tarvik::win32
