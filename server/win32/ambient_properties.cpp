#include "server/win32/ambient_properties.hpp"

#include <olectl.h>

#include "platform/error.hpp"
#include "server/win32/com_ptr.hpp"
#include "server/win32/container_bag.hpp"
#include "server/win32/wide_text.hpp"

namespace tarvik::win32 {
namespace {

// The ambient value, or VT_EMPTY when the container has no such property.
VARIANT Ambient(IOleClientSite* site, DISPID id) {
    VARIANT value;
    VariantInit(&value);
    if (site == nullptr) return value;
    ComPtr<IDispatch> ambient = ComPtr<IOleClientSite>::Share(site).As<IDispatch>(IID_IDispatch);
    if (!ambient) return value;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (FAILED(ambient->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                               nullptr))) {
        VariantClear(&value);
        VariantInit(&value);
    }
    return value;
}

}  // namespace

bool AmbientUserMode(IOleClientSite* site) {
    VARIANT value = Ambient(site, DISPID_AMBIENT_USERMODE);
    bool run = true;
    if (V_VT(&value) != VT_EMPTY && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BOOL)))
        run = V_BOOL(&value) != VARIANT_FALSE;
    VariantClear(&value);
    return run;
}

std::string AmbientDisplayName(IOleClientSite* site, std::string_view fallback) {
    VARIANT value = Ambient(site, DISPID_AMBIENT_DISPLAYNAME);
    std::string name(fallback);
    if (V_VT(&value) == VT_BSTR) name = Narrowed(V_BSTR(&value));
    VariantClear(&value);
    return name;
}

FontRef AmbientFont(IOleClientSite* site) {
    VARIANT value = Ambient(site, DISPID_AMBIENT_FONT);
    FontRef font;
    if ((V_VT(&value) == VT_DISPATCH || V_VT(&value) == VT_UNKNOWN) && V_UNKNOWN(&value) != nullptr) {
        ComPtr<IDispatch> dispatch;
        V_UNKNOWN(&value)->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Out()));
        try {
            if (dispatch) font = FontFromDispatch(*dispatch.Get());
        } catch (const Error&) {
        }
    }
    VariantClear(&value);
    return font ? font : MakeFont();
}

}  // namespace tarvik::win32
