#include "server/win32/connection_enumerator.hpp"

#include <algorithm>
#include <atomic>

#include "server/win32/error_barrier.hpp"
#include "server/win32/server_module.hpp"

namespace tarvik::win32 {

namespace {

class Enumerator final : public IEnumConnections {
public:
    Enumerator(std::vector<Connection> connections, std::size_t next)
        : connections_(std::move(connections)), next_(next) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IEnumConnections) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IEnumConnections*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // Each CONNECTDATA handed out carries a reference to its sink, the caller's to release.
    HRESULT STDMETHODCALLTYPE Next(ULONG wanted, CONNECTDATA* out, ULONG* fetched) override {
        if (out == nullptr || (wanted > 1 && fetched == nullptr)) return E_POINTER;
        ULONG given = 0;
        for (; given < wanted && next_ < connections_.size(); ++given, ++next_) {
            out[given].dwCookie = connections_[next_].cookie;
            out[given].pUnk = ComPtr<IUnknown>(connections_[next_].sink).Detach();
        }
        if (fetched != nullptr) *fetched = given;
        return given == wanted ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const std::size_t left = connections_.size() - next_;
        next_ += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnections** out) override {
        return Guarded([&] {
            if (out == nullptr) return E_POINTER;
            *out = nullptr;
            *out = new Enumerator(connections_, next_);
            return S_OK;
        });
    }

private:
    ~Enumerator() = default;

    ServerReference server_;
    std::atomic<ULONG> references_{1};
    std::vector<Connection> connections_;
    std::size_t next_;
};

}  // namespace

ComPtr<IEnumConnections> NewConnectionEnumerator(std::vector<Connection> connections) {
    return ComPtr<IEnumConnections>::Adopt(new Enumerator(std::move(connections), 0));
}

}  // namespace tarvik::win32
