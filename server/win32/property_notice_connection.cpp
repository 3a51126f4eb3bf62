#include "server/win32/property_notice_connection.hpp"

#include <olectl.h>

#include <algorithm>

#include "server/win32/connection_enumerator.hpp"
#include "server/win32/error_barrier.hpp"

namespace tarvik::win32 {

void PropertyNoticeConnection::Changed(DISPID id) {
    // A sink may disconnect while it runs; the ones connected at the start hear it.
    // It may also release the object's last outside reference: the object outlives the calls.
    const KeepAlive alive(owner_);
    const std::vector<Sink> sinks = sinks_;
    for (const Sink& s : sinks) s.sink->OnChanged(id);
}

HRESULT PropertyNoticeConnection::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IConnectionPoint*>(this);
    return S_OK;
}

HRESULT PropertyNoticeConnection::GetConnectionInterface(IID* iid) {
    if (iid == nullptr) return E_POINTER;
    *iid = IID_IPropertyNotifySink;
    return S_OK;
}

HRESULT PropertyNoticeConnection::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (container == nullptr) return E_POINTER;
    owner_.AddRef();
    *container = &owner_;
    return S_OK;
}

HRESULT PropertyNoticeConnection::Advise(IUnknown* sink, DWORD* cookie) {
    return Guarded([&] {
        if (cookie == nullptr) return E_POINTER;
        *cookie = 0;
        if (sink == nullptr) return E_POINTER;
        ComPtr<IPropertyNotifySink> notices = ComPtr<IUnknown>::Share(sink).As<IPropertyNotifySink>(IID_IPropertyNotifySink);
        if (!notices) return CONNECT_E_CANNOTCONNECT;
        sinks_.push_back({++lastCookie_, std::move(notices)});
        *cookie = lastCookie_;
        return S_OK;
    });
}

HRESULT PropertyNoticeConnection::Unadvise(DWORD cookie) {
    const auto found = std::find_if(sinks_.begin(), sinks_.end(), [cookie](const Sink& s) { return s.cookie == cookie; });
    if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
    sinks_.erase(found);
    return S_OK;
}

HRESULT PropertyNoticeConnection::EnumConnections(IEnumConnections** connections) {
    return Guarded([&] {
        if (connections == nullptr) return E_POINTER;
        *connections = nullptr;
        std::vector<Connection> list;
        for (const Sink& s : sinks_) list.push_back({s.cookie, s.sink.As<IUnknown>(IID_IUnknown)});
        *connections = NewConnectionEnumerator(std::move(list)).Detach();
        return S_OK;
    });
}

}  // namespace tarvik::win32
