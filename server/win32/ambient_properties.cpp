#include "ambient_properties.hpp"

#include <olectl.h>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/error.hpp>
#include "container_bag.hpp"

namespace tarvik::win32 {
namespace {

// The ambient value, or VT_EMPTY when the container has no such property.
com::OwnedVariant Ambient(IOleClientSite* site, DISPID id) {
    com::OwnedVariant value;
    if (site == nullptr) return value;
    com::ComPtr<IDispatch> ambient = com::ComPtr<IOleClientSite>::Share(site).As<IDispatch>(IID_IDispatch);
    if (!ambient) return value;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (FAILED(ambient->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value.Get(), nullptr,
                               nullptr)))
        value.Out();  // drops what a failed call left
    return value;
}

}  // namespace

bool AmbientUserMode(IOleClientSite* site) {
    com::OwnedVariant value = Ambient(site, DISPID_AMBIENT_USERMODE);
    VARIANT* v = value.Get();
    if (V_VT(v) != VT_EMPTY && SUCCEEDED(VariantChangeType(v, v, 0, VT_BOOL))) return V_BOOL(v) != VARIANT_FALSE;
    return true;
}

std::string AmbientDisplayName(IOleClientSite* site, std::string_view fallback) {
    const com::OwnedVariant value = Ambient(site, DISPID_AMBIENT_DISPLAYNAME);
    return V_VT(value.Get()) == VT_BSTR ? com::Narrowed(V_BSTR(value.Get())) : std::string(fallback);
}

FontRef AmbientFont(IOleClientSite* site) {
    const com::OwnedVariant value = Ambient(site, DISPID_AMBIENT_FONT);
    const VARIANT* v = value.Get();
    FontRef font;
    if ((V_VT(v) == VT_DISPATCH || V_VT(v) == VT_UNKNOWN) && V_UNKNOWN(v) != nullptr) {
        com::ComPtr<IDispatch> dispatch;
        V_UNKNOWN(v)->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Out()));
        try {
            if (dispatch) font = FontFromDispatch(*dispatch.Get());
        } catch (const Error&) {}
    }
    return font ? font : MakeFont();
}

}  // namespace tarvik::win32
