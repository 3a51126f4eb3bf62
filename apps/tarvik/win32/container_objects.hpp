#pragma once
// The container's side of each placed control: its control site (on the client
// and in-place site every container has) with the ambient properties, the extender with its data binding, the
// frame, the sinks of the control's events and property notices, and the
// property bag that load and save hand to the control.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <tarvik/com/com_object.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/in_place_site.hpp>
#include <tarvik/platform/bag/property_bag.hpp>

namespace tarvik::host::win32 {

using tarvik::com::ComObject;
using tarvik::com::ComPtr;

// The bag of a load or a save, over the script's bag of keys in the order written.
class ContainerBag final : public ComObject<IPropertyBag> {
public:
    explicit ContainerBag(bag::MemoryBag bag = {}) : bag_(std::move(bag)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR key, VARIANT* value, IErrorLog*) override;
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR key, VARIANT* value) override;
    const bag::MemoryBag& Settings() const noexcept { return bag_; }

private:
    bag::MemoryBag bag_;
};

// The form's frame: the control tells it which object is active; it has no menus or tools.
class FormFrame final : public ComObject<IOleInPlaceFrame> {
public:
    explicit FormFrame(HWND window) : window_(window) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) override;
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    HWND window_;
    ComPtr<IOleInPlaceActiveObject> active_;
};

// What a site tells the host.
struct SiteEvents {
    std::function<bool()> userMode;
    std::function<void(const std::string& property)> propertyChanged;
    std::function<void()> dataChanged;
};

// One control's site on the form: client site, in-place site, control site, the
// sink of property notices, and (through IDispatch) the ambient properties.
class ControlSite final : public com::InPlaceSite<IOleControlSite, IPropertyNotifySink> {
public:
    ControlSite(std::string name, HWND form, ComPtr<IOleInPlaceFrame> frame, RECT place, SiteEvents events);

    // The control placed here, for the names of its properties and to follow its size requests.
    void Seat(ComPtr<IUnknown> control);
    void Unseat();
    void Move(const RECT& place);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    // The control asks for another size: the form gives it that place.
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT place) override;
    // IOleControlSite
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }
    // IPropertyNotifySink
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override;
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

private:
    std::string name_;
    SiteEvents events_;
    ComPtr<IUnknown> control_;
    ComPtr<ITypeInfo> controlInfo_;
    ComPtr<IDispatch> ambient_;
    ComPtr<IDispatch> binding_;
    ComPtr<IDispatch> bindings_;
    ComPtr<IDispatch> extender_;
};

// The sink of the control's events: each call with its 16-bit by-reference arguments.
ComPtr<IDispatch> NewEventSink(IID events, std::function<void(DISPID, std::span<int16_t>)> raised);

}  // namespace tarvik::host::win32
