#include "counted_site.hpp"

#include <utility>

namespace tarvik::winbench {

int64_t& ContainerCalls() noexcept {
    static int64_t calls = 0;
    return calls;
}

namespace {

int64_t& Count() noexcept { return ++ContainerCalls(); }

// An object handed back in `value` goes behind a counting dispatch.
void WrapResult(VARIANT* value) {
    if (value == nullptr || V_VT(value) != VT_DISPATCH || V_DISPATCH(value) == nullptr) return;
    V_DISPATCH(value) = CountedDispatch::Wrap(ComPtr<IDispatch>::Adopt(V_DISPATCH(value))).Detach();
}

}  // namespace

// ---- CountedDispatch

ComPtr<IDispatch> CountedDispatch::Wrap(ComPtr<IDispatch> inner) {
    if (!inner) return inner;
    return ComPtr<IDispatch>::Adopt(new CountedDispatch(std::move(inner)));
}

HRESULT CountedDispatch::QueryInterface(REFIID iid, void** out) {
    Count();
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch) return AnswerAs<IDispatch>(out);
    ComPtr<IUnknown> other;
    if (FAILED(inner_->QueryInterface(iid, reinterpret_cast<void**>(other.Out()))) || !other) return E_NOINTERFACE;
    // The inner object's IDispatch under another name (an event interface) is answered
    // here; any other interface is the inner object's own, and its calls go uncounted.
    if (other.Get() == static_cast<IUnknown*>(inner_.Get())) return AnswerAs<IDispatch>(out);
    *out = other.Detach();
    return S_OK;
}

HRESULT CountedDispatch::GetTypeInfoCount(UINT* n) {
    Count();
    return inner_->GetTypeInfoCount(n);
}

HRESULT CountedDispatch::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
    Count();
    return inner_->GetTypeInfo(index, locale, info);
}

HRESULT CountedDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
    Count();
    return inner_->GetIDsOfNames(iid, names, count, locale, ids);
}

HRESULT CountedDispatch::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, UINT* argument) {
    Count();
    const HRESULT hr = inner_->Invoke(id, iid, locale, flags, params, result, exception, argument);
    if (SUCCEEDED(hr)) WrapResult(result);
    return hr;
}

// ---- CountedSite

CountedSite::CountedSite(ComPtr<ControlSite> inner) : inner_(std::move(inner)) {
    inner_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(ambient_.Out()));
}

HRESULT CountedSite::QueryInterface(REFIID iid, void** out) {
    Count();
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) return AnswerAs<IOleClientSite>(out);
    if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) return AnswerAs<IOleInPlaceSite>(out);
    if (iid == IID_IOleControlSite) return AnswerAs<IOleControlSite>(out);
    if (iid == IID_IPropertyNotifySink) return AnswerAs<IPropertyNotifySink>(out);
    if (iid == IID_IDispatch) return AnswerAs<IDispatch>(out);
    return E_NOINTERFACE;
}

HRESULT CountedSite::SaveObject() { return Count(), inner_->SaveObject(); }
HRESULT CountedSite::GetMoniker(DWORD assign, DWORD which, IMoniker** m) {
    return Count(), inner_->GetMoniker(assign, which, m);
}
HRESULT CountedSite::GetContainer(IOleContainer** c) { return Count(), inner_->GetContainer(c); }
HRESULT CountedSite::ShowObject() { return Count(), inner_->ShowObject(); }
HRESULT CountedSite::OnShowWindow(BOOL show) { return Count(), inner_->OnShowWindow(show); }
HRESULT CountedSite::RequestNewObjectLayout() { return Count(), inner_->RequestNewObjectLayout(); }
HRESULT CountedSite::GetWindow(HWND* w) { return Count(), inner_->GetWindow(w); }
HRESULT CountedSite::ContextSensitiveHelp(BOOL enter) { return Count(), inner_->ContextSensitiveHelp(enter); }
HRESULT CountedSite::CanInPlaceActivate() { return Count(), inner_->CanInPlaceActivate(); }
HRESULT CountedSite::OnInPlaceActivate() { return Count(), inner_->OnInPlaceActivate(); }
HRESULT CountedSite::OnUIActivate() { return Count(), inner_->OnUIActivate(); }
HRESULT CountedSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                      LPOLEINPLACEFRAMEINFO info) {
    return Count(), inner_->GetWindowContext(frame, doc, pos, clip, info);
}
HRESULT CountedSite::Scroll(SIZE extent) { return Count(), inner_->Scroll(extent); }
HRESULT CountedSite::OnUIDeactivate(BOOL undoable) { return Count(), inner_->OnUIDeactivate(undoable); }
HRESULT CountedSite::OnInPlaceDeactivate() { return Count(), inner_->OnInPlaceDeactivate(); }
HRESULT CountedSite::DiscardUndoState() { return Count(), inner_->DiscardUndoState(); }
HRESULT CountedSite::DeactivateAndUndo() { return Count(), inner_->DeactivateAndUndo(); }
HRESULT CountedSite::OnPosRectChange(LPCRECT place) { return Count(), inner_->OnPosRectChange(place); }
HRESULT CountedSite::OnControlInfoChanged() { return Count(), inner_->OnControlInfoChanged(); }
HRESULT CountedSite::LockInPlaceActive(BOOL lock) { return Count(), inner_->LockInPlaceActive(lock); }
HRESULT CountedSite::GetExtendedControl(IDispatch** out) {
    Count();
    const HRESULT hr = inner_->GetExtendedControl(out);
    if (SUCCEEDED(hr) && out != nullptr) *out = CountedDispatch::Wrap(ComPtr<IDispatch>::Adopt(*out)).Detach();
    return hr;
}
HRESULT CountedSite::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) {
    return Count(), inner_->TransformCoords(himetric, container, flags);
}
HRESULT CountedSite::TranslateAccelerator(MSG* msg, DWORD modifiers) {
    return Count(), inner_->TranslateAccelerator(msg, modifiers);
}
HRESULT CountedSite::OnFocus(BOOL gotFocus) { return Count(), inner_->OnFocus(gotFocus); }
HRESULT CountedSite::ShowPropertyFrame() { return Count(), inner_->ShowPropertyFrame(); }
HRESULT CountedSite::OnChanged(DISPID id) { return Count(), inner_->OnChanged(id); }
HRESULT CountedSite::OnRequestEdit(DISPID id) { return Count(), inner_->OnRequestEdit(id); }
HRESULT CountedSite::GetTypeInfoCount(UINT* n) { return Count(), ambient_->GetTypeInfoCount(n); }
HRESULT CountedSite::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
    return Count(), ambient_->GetTypeInfo(index, locale, info);
}
HRESULT CountedSite::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
    return Count(), ambient_->GetIDsOfNames(iid, names, count, locale, ids);
}
HRESULT CountedSite::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* exception, UINT* argument) {
    // The ambient font comes back as it is: the control asks it for IFont, which no
    // counting dispatch could answer.
    return Count(), ambient_->Invoke(id, iid, locale, flags, params, result, exception, argument);
}

}  // namespace tarvik::winbench
