#pragma once
// A connection point: the host's sinks of one outgoing interface, each called in the
// order it connected. A part of its object: it lives, and is counted, with it.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <tarvik/com/com_ptr.hpp>
#include "connection_enumerator.hpp"
#include "error_barrier.hpp"

namespace tarvik::win32 {

// `Sink` is the interface each sink is held by. A sink is asked for the outgoing
// interface `iid`, and failing that for `alternative` (IID_NULL for none).
template <class Sink>
class ConnectionPoint : public IConnectionPoint {
public:
    ConnectionPoint(IConnectionPointContainer& owner, const IID& iid, const IID& alternative = IID_NULL) noexcept
        : owner_(owner), iid_(iid), alternative_(alternative) {}
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IConnectionPoint*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
        if (iid == nullptr) return E_POINTER;
        *iid = iid_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override {
        if (container == nullptr) return E_POINTER;
        owner_.AddRef();
        *container = &owner_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
        return Guarded([&] {
            if (cookie == nullptr) return E_POINTER;
            *cookie = 0;
            if (sink == nullptr) return E_POINTER;
            const auto unknown = com::ComPtr<IUnknown>::Share(sink);
            com::ComPtr<Sink> held = unknown.template As<Sink>(iid_);
            if (!held && alternative_ != IID_NULL) held = unknown.template As<Sink>(alternative_);
            if (!held) return CONNECT_E_CANNOTCONNECT;
            sinks_.push_back({++lastCookie_, std::move(held)});
            *cookie = lastCookie_;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        const auto found =
            std::find_if(sinks_.begin(), sinks_.end(), [cookie](const Held& s) { return s.cookie == cookie; });
        if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
        sinks_.erase(found);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override {
        return Guarded([&] {
            if (connections == nullptr) return E_POINTER;
            *connections = nullptr;
            std::vector<Connection> list;
            for (const Held& s : sinks_) list.push_back({s.cookie, s.sink.template As<IUnknown>(IID_IUnknown)});
            *connections = NewConnectionEnumerator(std::move(list)).Detach();
            return S_OK;
        });
    }

protected:
    // Calls `call` with each sink. A sink may disconnect sinks while it runs: the ones
    // connected at the start are called. It may also release the object's last outside
    // reference: the object outlives the calls.
    template <class F>
    void ForEachSink(F&& call) {
        const com::KeepAlive alive(owner_);
        const std::vector<Held> sinks = sinks_;
        for (const Held& s : sinks) call(*s.sink.Get());
    }

private:
    struct Held {
        DWORD cookie;
        com::ComPtr<Sink> sink;
    };

    IConnectionPointContainer& owner_;
    const IID iid_;
    const IID alternative_;
    std::vector<Held> sinks_;
    DWORD lastCookie_ = 0;
};

}  // namespace tarvik::win32
