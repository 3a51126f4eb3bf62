#include "server/win32/connection_point_enumerator.hpp"

#include <atomic>

#include "server/win32/error_barrier.hpp"
#include "server/win32/server_module.hpp"

namespace tarvik::win32 {

namespace {

class Enumerator final : public IEnumConnectionPoints {
public:
    Enumerator(std::vector<ComPtr<IConnectionPoint>> points, std::size_t next)
        : points_(std::move(points)), next_(next) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IEnumConnectionPoints) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IEnumConnectionPoints*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG wanted, IConnectionPoint** out, ULONG* fetched) override {
        if (out == nullptr || (wanted > 1 && fetched == nullptr)) return E_POINTER;
        ULONG given = 0;
        for (; given < wanted && next_ < points_.size(); ++given) out[given] = ComPtr(points_[next_++]).Detach();
        if (fetched != nullptr) *fetched = given;
        return given == wanted ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const std::size_t left = points_.size() - next_;
        next_ += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** out) override {
        return Guarded([&] {
            if (out == nullptr) return E_POINTER;
            *out = new Enumerator(points_, next_);
            return S_OK;
        });
    }

private:
    ~Enumerator() = default;

    ServerReference server_;
    std::atomic<ULONG> references_{1};
    std::vector<ComPtr<IConnectionPoint>> points_;
    std::size_t next_;
};

}  // namespace

ComPtr<IEnumConnectionPoints> NewConnectionPointEnumerator(std::vector<ComPtr<IConnectionPoint>> points) {
    return ComPtr<IEnumConnectionPoints>::Adopt(new Enumerator(std::move(points), 0));
}

}  // namespace tarvik::win32
