#pragma once
// The client site and in-place site of a control placed at `place` in `window`:
// the least site that lets a control activate in place. A container with more
// interfaces (a control site, property notices) adds them and answers for them
// in a QueryInterface of its own, through AnswerSite for these.
#include <windows.h>
#include <ocidl.h>

#include <utility>
#include <tarvik/com/com_object.hpp>

#include <tarvik/com/com_ptr.hpp>

namespace tarvik::com {

template <class... More>
class InPlaceSite : public ComObject<IOleClientSite, IOleInPlaceSite, More...> {
public:
    // `frame`, when given, is the frame window's object the control is told of.
    InPlaceSite(HWND window, RECT place, ComPtr<IOleInPlaceFrame> frame = {})
        : window_(window), place_(place), frame_(std::move(frame)) {}

    const RECT& Place() const noexcept { return place_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        return AnswerSite(iid, out);
    }
    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** m) override {
        if (m != nullptr) *m = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** c) override {
        if (c != nullptr) *c = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
        if (w == nullptr) return E_POINTER;
        *w = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        if (frame == nullptr || doc == nullptr || pos == nullptr || clip == nullptr) return E_POINTER;
        *frame = ComPtr<IOleInPlaceFrame>(frame_).Detach();
        *doc = nullptr;
        *pos = place_;
        *clip = place_;
        if (info != nullptr) {
            info->fMDIApp = FALSE;
            info->hwndFrame = window_;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    // The site keeps the place it gave; a container that follows the control's requests says so.
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT place) override { return place == nullptr ? E_POINTER : S_OK; }

protected:
    // The client and in-place site's interfaces; E_NOINTERFACE for any other. `*out` is null.
    HRESULT AnswerSite(REFIID iid, void** out) noexcept {
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) return this->template AnswerAs<IOleClientSite>(out);
        if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) return this->template AnswerAs<IOleInPlaceSite>(out);
        return E_NOINTERFACE;
    }

    HWND window_;
    RECT place_;

private:
    ComPtr<IOleInPlaceFrame> frame_;
};

}  // namespace tarvik::com
