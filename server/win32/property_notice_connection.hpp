#pragma once
// The connection point of IPropertyNotifySink: the container hears of each
// property the control reports changed. A part of its object, counted with it.
#include <windows.h>
#include <ocidl.h>

#include <vector>

#include "server/win32/com_ptr.hpp"

namespace tarvik::win32 {

class PropertyNoticeConnection final : public IConnectionPoint {
public:
    explicit PropertyNoticeConnection(IConnectionPointContainer& owner) noexcept : owner_(owner) {}
    PropertyNoticeConnection(const PropertyNoticeConnection&) = delete;
    PropertyNoticeConnection& operator=(const PropertyNoticeConnection&) = delete;

    void Changed(DISPID id);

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
        ComPtr<IPropertyNotifySink> sink;
    };

    IConnectionPointContainer& owner_;
    std::vector<Sink> sinks_;
    DWORD lastCookie_ = 0;
};

}  // namespace tarvik::win32
