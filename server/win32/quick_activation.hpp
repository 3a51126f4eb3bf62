#pragma once
// IQuickActivate: what a container would do in several calls, done in one. The
// control takes the client site, connects the container's event, property-notice
// and view sinks, and answers its misc status and extent. A part of its object:
// it lives, and is counted, with it.
#include <windows.h>
#include <ocidl.h>

namespace tarvik::win32 {

class QuickActivation final : public IQuickActivate {
public:
    explicit QuickActivation(IUnknown& owner) noexcept : owner_(owner) {}
    QuickActivation(const QuickActivation&) = delete;
    QuickActivation& operator=(const QuickActivation&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        return owner_.QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }

    HRESULT STDMETHODCALLTYPE QuickActivate(QACONTAINER* container, QACONTROL* control) override;
    HRESULT STDMETHODCALLTYPE SetContentExtent(LPSIZEL size) override;
    HRESULT STDMETHODCALLTYPE GetContentExtent(LPSIZEL size) override;

private:
    IUnknown& owner_;
};

}  // namespace tarvik::win32
