#include "server/win32/event_connection.hpp"

#include <olectl.h>

#include <algorithm>

#include "server/type_library.hpp"
#include "server/win32/connection_enumerator.hpp"
#include "server/win32/error_barrier.hpp"
#include "server/win32/guid_conversion.hpp"

namespace tarvik::win32 {

namespace {

IID EventInterfaceId() noexcept { return ToGuid(server::EventInterface().guid); }

}  // namespace

void EventConnection::Fire(platform::EventId id, std::span<int16_t> args) {
    std::vector<VARIANT> values(args.size());
    // IDispatch takes the arguments last to first; each is the control's own variable, by reference.
    for (std::size_t i = 0; i < args.size(); ++i) {
        VARIANT& value = values[args.size() - 1 - i];
        VariantInit(&value);
        V_VT(&value) = VT_I2 | VT_BYREF;
        V_I2REF(&value) = &args[i];
    }
    DISPPARAMS params{values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(values.size()), 0};
    // A handler may disconnect sinks while it runs; the ones connected at the start are called.
    // It may also release the object's last outside reference: the object outlives the calls.
    const KeepAlive alive(owner_);
    const std::vector<Sink> sinks = sinks_;
    for (const Sink& sink : sinks) {
        EXCEPINFO exception{};
        sink.dispatch->Invoke(static_cast<DISPID>(id), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                              nullptr, &exception, nullptr);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }
}

HRESULT EventConnection::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IConnectionPoint*>(this);
    return S_OK;
}

HRESULT EventConnection::GetConnectionInterface(IID* iid) {
    if (iid == nullptr) return E_POINTER;
    *iid = EventInterfaceId();
    return S_OK;
}

HRESULT EventConnection::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (container == nullptr) return E_POINTER;
    owner_.AddRef();
    *container = &owner_;
    return S_OK;
}

HRESULT EventConnection::Advise(IUnknown* sink, DWORD* cookie) {
    return Guarded([&] {
        if (cookie == nullptr) return E_POINTER;
        *cookie = 0;
        if (sink == nullptr) return E_POINTER;
        const auto unknown = ComPtr<IUnknown>::Share(sink);
        ComPtr<IDispatch> dispatch = unknown.As<IDispatch>(EventInterfaceId());
        if (!dispatch) dispatch = unknown.As<IDispatch>(IID_IDispatch);
        if (!dispatch) return CONNECT_E_CANNOTCONNECT;
        sinks_.push_back({++lastCookie_, std::move(dispatch)});
        *cookie = lastCookie_;
        return S_OK;
    });
}

HRESULT EventConnection::Unadvise(DWORD cookie) {
    const auto found = std::find_if(sinks_.begin(), sinks_.end(), [cookie](const Sink& s) { return s.cookie == cookie; });
    if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
    sinks_.erase(found);
    return S_OK;
}

HRESULT EventConnection::EnumConnections(IEnumConnections** connections) {
    return Guarded([&] {
        if (connections == nullptr) return E_POINTER;
        *connections = nullptr;
        std::vector<Connection> list;
        for (const Sink& s : sinks_) list.push_back({s.cookie, s.dispatch.As<IUnknown>(IID_IUnknown)});
        *connections = NewConnectionEnumerator(std::move(list)).Detach();
        return S_OK;
    });
}

}  // namespace tarvik::win32
