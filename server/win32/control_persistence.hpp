#pragma once
// The control's settings in the container's storage: a property bag
// (IPersistPropertyBag), a stream of the same keys as text (IPersistStreamInit),
// or that stream as "Contents" in a structured storage (IPersistStorage).
// A save is all or nothing: the control's keys are collected first and handed
// over only when its write handler stored every one of them.
// A part of its object: it lives, and is counted, with it.
#include <windows.h>
#include <ocidl.h>

#include <functional>
#include <optional>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/error.hpp>
#include "container_bag.hpp"
#include "control_holder.hpp"

namespace tarvik::win32 {

class ControlPersistence final : public IPersistPropertyBag, public IPersistStreamInit, public IPersistStorage {
public:
    // `rebuilt` runs after InitNew or Load made a fresh control.
    ControlPersistence(IUnknown& owner, ControlHolder& holder, std::function<void()> rebuilt) noexcept
        : owner_(owner), holder_(holder), rebuilt_(std::move(rebuilt)) {}
    ControlPersistence(const ControlPersistence&) = delete;
    ControlPersistence& operator=(const ControlPersistence&) = delete;

    void MarkDirty() noexcept { dirty_ = true; }
    // The control's read handler stopped at the key it read last, with this error.
    void ReadStopped(const Error& error) noexcept;
    // The control's write handler failed with this error.
    void WriteStopped(const Error& error) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        return owner_.QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }

    // IPersist
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;

    // IPersistPropertyBag and IPersistStreamInit
    HRESULT STDMETHODCALLTYPE InitNew() override;
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

    // IPersistStreamInit
    HRESULT STDMETHODCALLTYPE IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;

    // IPersistStorage
    HRESULT STDMETHODCALLTYPE InitNew(IStorage* storage) override;
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override;
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL sameAsLoad) override;
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage* storage) override;
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override;

private:
    template <class Body>
    HRESULT Renewing(Body&& body);
    template <class Body>
    HRESULT Held(Body&& body);
    HRESULT LoadFrom(IStream& stream);
    bag::MemoryBag Collected();
    HRESULT SaveTo(IStream& stream);
    HRESULT Saved(HRESULT hr, bool clearDirty) noexcept;

    IUnknown& owner_;
    ControlHolder& holder_;
    std::function<void()> rebuilt_;
    com::ComPtr<IStorage> storage_;    // the container's, held between Load or InitNew and HandsOffStorage
    ContainerBag* loading_ = nullptr;  // the container's bag while the control reads it
    bool saving_ = false;              // while the control's write handler runs for a save
    std::optional<Error> writeError_;  // what stopped that handler
    bool saveFailed_ = false;          // the last save, until the next one
    bool dirty_ = false;
};

}  // namespace tarvik::win32
