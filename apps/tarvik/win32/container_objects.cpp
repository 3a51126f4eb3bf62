#include "container_objects.hpp"

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/named_dispatch.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/font.hpp>
#include "com_values.hpp"

namespace tarvik::host::win32 {

using tarvik::com::Bstr;
using tarvik::com::Narrowed;
using tarvik::com::Widened;

namespace {

// The method that a dispatch call names with DISPATCH_METHOD or a property get.
bool IsRead(WORD flags) { return (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) != 0; }

}  // namespace

// ---- ContainerBag

HRESULT ContainerBag::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IPropertyBag) return E_NOINTERFACE;
    return AnswerAs<IPropertyBag>(out);
}

// The first entry whose name matches supplies the value. A key that is not in the bag gives
// E_INVALIDARG and leaves the caller's VARIANT untouched.
HRESULT ContainerBag::Read(LPCOLESTR key, VARIANT* value, IErrorLog*) {
    if (key == nullptr || value == nullptr) return E_POINTER;
    const std::string name = Narrowed(std::wstring_view(key));
    for (const auto& [k, v] : bag_.Entries()) {
        if (!conv::NamesEqual(k, name)) continue;
        // ToComValue overwrites without freeing, so the old contents must be released first. The
        // caller must therefore pass an initialised VARIANT.
        VariantClear(value);
        ToComValue(v, value);
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT ContainerBag::Write(LPCOLESTR key, VARIANT* value) {
    if (key == nullptr || value == nullptr) return E_POINTER;
    // The value is converted to the host's own form here, so the bag keeps no pointer into the
    // control's VARIANT. A type without a counterpart is stored as Empty.
    bag_.Set(Narrowed(std::wstring_view(key)), FromComValue(*value));
    return S_OK;
}

// ---- FormFrame

HRESULT FormFrame::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IOleWindow && iid != IID_IOleInPlaceUIWindow && iid != IID_IOleInPlaceFrame)
        return E_NOINTERFACE;
    return AnswerAs<IOleInPlaceFrame>(out);
}

HRESULT FormFrame::GetWindow(HWND* w) {
    if (w == nullptr) return E_POINTER;
    *w = window_;
    return S_OK;
}

HRESULT FormFrame::SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) {
    active_ = ComPtr<IOleInPlaceActiveObject>::Share(active);
    return S_OK;
}

// ---- ControlSite

ControlSite::ControlSite(std::string name, HWND form, ComPtr<IOleInPlaceFrame> frame, RECT place, SiteEvents events)
    : InPlaceSite(form, place, std::move(frame)), name_(std::move(name)), events_(std::move(events)) {
    ambient_ =
        ComPtr<IDispatch>::Adopt(new com::NamedDispatch({}, [this](DISPID id, WORD, DISPPARAMS&, VARIANT* result) {
            if (result == nullptr) return E_POINTER;
            switch (id) {
            case DISPID_AMBIENT_USERMODE:
                V_VT(result) = VT_BOOL;
                V_BOOL(result) = events_.userMode() ? VARIANT_TRUE : VARIANT_FALSE;
                return S_OK;
            case DISPID_AMBIENT_DISPLAYNAME:
                V_VT(result) = VT_BSTR;
                V_BSTR(result) = Bstr(name_).Detach();
                return S_OK;
            case DISPID_AMBIENT_FONT: ToComValue(Variant(ObjectRef(MakeFont())), result); return S_OK;
            default: return DISP_E_MEMBERNOTFOUND;
            }
        }));
    binding_ = ComPtr<IDispatch>::Adopt(
        new com::NamedDispatch({{L"DataChanged", 1}}, [this](DISPID id, WORD flags, DISPPARAMS&, VARIANT*) {
            if (id != 1 || (flags & DISPATCH_PROPERTYPUT) == 0) return DISP_E_MEMBERNOTFOUND;
            events_.dataChanged();
            return S_OK;
        }));
    // DataBindings is a collection of one binding: DataBindings(0), or its Item(0).
    const auto itemOf = [this](DISPPARAMS& params, VARIANT* result) {
        if (result == nullptr) return E_POINTER;
        if (params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = ComPtr<IDispatch>(binding_).Detach();
        return S_OK;
    };
    bindings_ = ComPtr<IDispatch>::Adopt(new com::NamedDispatch(
        {{L"Item", DISPID_VALUE}}, [itemOf](DISPID id, WORD flags, DISPPARAMS& params, VARIANT* result) {
            if (id != DISPID_VALUE || !IsRead(flags)) return DISP_E_MEMBERNOTFOUND;
            return itemOf(params, result);
        }));
    extender_ = ComPtr<IDispatch>::Adopt(
        new com::NamedDispatch({{L"DataBindings", 1}, {L"Name", 2}},
                               [this, itemOf](DISPID id, WORD flags, DISPPARAMS& params, VARIANT* result) {
                                   if (!IsRead(flags)) return DISP_E_MEMBERNOTFOUND;
                                   if (result == nullptr) return E_POINTER;
                                   if (id == 1) {
                                       if (params.cArgs != 0) return itemOf(params, result);
                                       V_VT(result) = VT_DISPATCH;
                                       V_DISPATCH(result) = ComPtr<IDispatch>(bindings_).Detach();
                                       return S_OK;
                                   }
                                   if (id == 2) {
                                       V_VT(result) = VT_BSTR;
                                       V_BSTR(result) = Bstr(name_).Detach();
                                       return S_OK;
                                   }
                                   return DISP_E_MEMBERNOTFOUND;
                               }));
}

// Type information is optional. A control without IDispatch, or one that offers none, is still
// seated, and only the names in its property notices are lost.
void ControlSite::Seat(ComPtr<IUnknown> control) {
    control_ = std::move(control);
    if (auto dispatch = control_.As<IDispatch>(IID_IDispatch))
        dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, controlInfo_.Out());
}

// A control commonly holds a reference to its site while the site holds the control, so these have
// to be dropped before either can be destroyed.
void ControlSite::Unseat() {
    controlInfo_.Reset();
    control_.Reset();
}

// The place is recorded even when the control has no in-place object yet, because GetWindowContext
// later hands it out. Position and clip are the same rectangle, so the control is shown whole.
void ControlSite::Move(const RECT& place) {
    place_ = place;
    if (auto inPlace = control_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->SetObjectRects(&place_, &place_);
}

HRESULT ControlSite::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IOleControlSite) return AnswerAs<IOleControlSite>(out);
    if (iid == IID_IPropertyNotifySink) return AnswerAs<IPropertyNotifySink>(out);
    if (iid == IID_IDispatch) return ambient_->QueryInterface(iid, out);
    return AnswerSite(iid, out);
}

// The control asks for another size: the form gives it that place.
HRESULT ControlSite::OnPosRectChange(LPCRECT place) {
    if (place == nullptr) return E_POINTER;
    // The new size takes effect through SetObjectRects, so the control is called back before its
    // own request returns.
    Move(*place);
    return S_OK;
}

HRESULT ControlSite::GetExtendedControl(IDispatch** out) {
    if (out == nullptr) return E_POINTER;
    *out = ComPtr<IDispatch>(extender_).Detach();
    return S_OK;
}

HRESULT ControlSite::OnChanged(DISPID id) {
    Bstr member;
    UINT count = 0;
    // When the name cannot be found, for instance with DISPID_UNKNOWN for several changes at once,
    // the notice is still passed on without a name.
    if (controlInfo_) controlInfo_->GetNames(id, member.Out(), 1, &count);
    events_.propertyChanged(Narrowed(member.Get()));
    return S_OK;
}

ComPtr<IDispatch> NewEventSink(IID events, std::function<void(DISPID, std::span<int16_t>)> raised) {
    return ComPtr<IDispatch>::Adopt(new com::NamedDispatch(
        {},
        [raised = std::move(raised)](DISPID id, WORD, DISPPARAMS& params, VARIANT*) {
            // The arguments come last first; each is a 16-bit number by reference.
            std::vector<int16_t> args(params.cArgs);
            for (UINT i = 0; i < params.cArgs; ++i) {
                const VARIANT& v = params.rgvarg[params.cArgs - 1 - i];
                if (V_VT(&v) == (VT_I2 | VT_BYREF)) args[i] = *V_I2REF(&v);
                else if (V_VT(&v) == VT_I2) args[i] = V_I2(&v);
            }
            raised(id, args);
            for (UINT i = 0; i < params.cArgs; ++i) {
                VARIANT& v = params.rgvarg[params.cArgs - 1 - i];
                if (V_VT(&v) == (VT_I2 | VT_BYREF)) *V_I2REF(&v) = args[i];
            }
            return S_OK;
        },
        events));
}

}  // namespace tarvik::host::win32
