#pragma once
// The connection point of __Tarvik: the host's sinks, each called in the order it
// connected. A part of its object: it lives, and is counted, with it.
#include <windows.h>
#include <ocidl.h>

#include <span>
#include <vector>

#include "platform/framework.hpp"
#include "server/win32/com_ptr.hpp"

namespace tarvik::win32 {

class EventConnection final : public IConnectionPoint {
public:
    explicit EventConnection(IConnectionPointContainer& owner) noexcept : owner_(owner) {}
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;

    // Calls every sink with the event; a sink's failure does not stop the others.
    void Fire(platform::EventId id, std::span<int16_t> args);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

private:
    struct Sink {
        DWORD cookie;
        ComPtr<IDispatch> dispatch;
    };

    IConnectionPointContainer& owner_;
    std::vector<Sink> sinks_;
    DWORD lastCookie_ = 0;
};

}  // namespace tarvik::win32
