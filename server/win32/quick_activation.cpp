#include "quick_activation.hpp"

#include <cstddef>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>

namespace tarvik::win32 {
namespace {

// The container's structure may be of an older, shorter kind: it must reach the sinks.
constexpr ULONG kLeastContainerSize = offsetof(QACONTAINER, dwAmbientFlags);

template <class T>
com::ComPtr<T> Interface(IUnknown& owner, REFIID iid) {
    return com::ComPtr<IUnknown>::Share(&owner).As<T>(iid);
}

DWORD Connect(IUnknown& owner, REFIID point, IUnknown* sink) {
    if (sink == nullptr) return 0;
    com::ComPtr<IConnectionPoint> connection;
    if (FAILED(Interface<IConnectionPointContainer>(owner, IID_IConnectionPointContainer)
                   ->FindConnectionPoint(point, connection.Out())))
        return 0;
    DWORD cookie = 0;
    return SUCCEEDED(connection->Advise(sink, &cookie)) ? cookie : 0;
}

}  // namespace

HRESULT QuickActivation::QuickActivate(QACONTAINER* container, QACONTROL* control) {
    if (container == nullptr || control == nullptr) return E_POINTER;
    if (container->cbSize < kLeastContainerSize || control->cbSize < sizeof(QACONTROL)) return E_INVALIDARG;
    const com::KeepAlive alive(owner_);
    const com::ComPtr<IOleObject> object = Interface<IOleObject>(owner_, IID_IOleObject);
    const HRESULT hr = object->SetClientSite(container->pClientSite);
    if (FAILED(hr)) return hr;
    if (container->pAdviseSink != nullptr)
        Interface<IViewObject>(owner_, IID_IViewObject)->SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
    const ULONG size = control->cbSize;
    *control = QACONTROL{};
    control->cbSize = size;
    object->GetMiscStatus(DVASPECT_CONTENT, &control->dwMiscStatus);
    control->dwPropNotifyCookie = Connect(owner_, IID_IPropertyNotifySink, container->pPropertyNotifySink);
    control->dwEventCookie = Connect(owner_, ToGuid(server::EventInterface().guid), container->pUnkEventSink);
    return S_OK;
}

HRESULT QuickActivation::SetContentExtent(LPSIZEL size) {
    return Interface<IOleObject>(owner_, IID_IOleObject)->SetExtent(DVASPECT_CONTENT, size);
}

HRESULT QuickActivation::GetContentExtent(LPSIZEL size) {
    return Interface<IOleObject>(owner_, IID_IOleObject)->GetExtent(DVASPECT_CONTENT, size);
}

}  // namespace tarvik::win32
