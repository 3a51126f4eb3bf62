#include "server/win32/class_factory.hpp"

#include <atomic>

#include <tarvik/platform/win32/user_locale.hpp>
#include "server/win32/error_barrier.hpp"
#include "server/win32/server_module.hpp"
#include "server/win32/tarvik_object.hpp"

namespace tarvik::win32 {

namespace {

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // It lives as long as the module, but a client that holds it keeps the module
    // loaded: each reference counts as one of the server's.
    ULONG STDMETHODCALLTYPE AddRef() override {
        AddServerReference();
        return ++references_;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        ReleaseServerReference();
        return left;
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        return Guarded([&] {
            if (out == nullptr) return E_POINTER;
            *out = nullptr;
            if (outer != nullptr) return CLASS_E_NOAGGREGATION;
            // A control that never gets windows (a script's) hears no settings broadcast:
            // each new control reads the user's date order as it stands.
            ReadUserDateOrder();
            const ComPtr<ITarvik> object = TarvikObject::Create();
            return object->QueryInterface(iid, out);
        });
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) AddServerReference();
        else ReleaseServerReference();
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{0};
};

}  // namespace

IClassFactory& TarvikClassFactory() noexcept {
    static ClassFactory factory;
    return factory;
}

}  // namespace tarvik::win32
