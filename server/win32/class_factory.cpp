#include "server/win32/class_factory.hpp"

#include "server/win32/error_barrier.hpp"
#include "server/win32/server_module.hpp"
#include "server/win32/tarvik_object.hpp"
#include "server/win32/test_clock.hpp"

namespace tarvik::win32 {

namespace {

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // It lives as long as the module: the counts mean nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        return Guarded([&] {
            if (out == nullptr) return E_POINTER;
            *out = nullptr;
            if (outer != nullptr) return CLASS_E_NOAGGREGATION;
            ApplyTestClock();
            const ComPtr<ITarvik> object = TarvikObject::Create();
            return object->QueryInterface(iid, out);
        });
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) AddServerReference();
        else ReleaseServerReference();
        return S_OK;
    }
};

}  // namespace

IClassFactory& TarvikClassFactory() noexcept {
    static ClassFactory factory;
    return factory;
}

}  // namespace tarvik::win32
