#pragma once
// The container's side of each placed control: its client, in-place and control
// site with the ambient properties, the extender with its data binding, the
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

#include <tarvik/platform/headless/property_bag.hpp>
#include "com_object.hpp"
#include "com_ptr.hpp"

namespace tarvik::host::win32 {

using tarvik::win32::ComObject;
using tarvik::win32::ComPtr;

// An IDispatch whose members are a table of names and one handler; `also` is one
// more interface it answers as (the event interface of a sink).
class NamedDispatch final : public ComObject<IDispatch> {
public:
    using Handler = std::function<HRESULT(DISPID, WORD, DISPPARAMS&, VARIANT*)>;
    NamedDispatch(std::vector<std::pair<std::wstring, DISPID>> names, Handler handler, IID also = IID_NULL)
        : names_(std::move(names)), handler_(std::move(handler)), also_(also) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

private:
    std::vector<std::pair<std::wstring, DISPID>> names_;
    Handler handler_;
    IID also_;
};

// The bag of a load or a save, over the script's bag of keys in the order written.
class ContainerBag final : public ComObject<IPropertyBag> {
public:
    explicit ContainerBag(headless::MemoryBag bag = {}) : bag_(std::move(bag)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR key, VARIANT* value, IErrorLog*) override;
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR key, VARIANT* value) override;
    const headless::MemoryBag& Settings() const noexcept { return bag_; }

private:
    headless::MemoryBag bag_;
};

// The error log a load hands the control: each entry the control adds (the key its
// read stopped at, and the error) goes to `added`.
class LoadErrorLog final : public ComObject<IErrorLog> {
public:
    using Added = std::function<void(const std::wstring& key, const EXCEPINFO& error)>;
    explicit LoadErrorLog(Added added) : added_(std::move(added)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE AddError(LPCOLESTR key, EXCEPINFO* error) override;

private:
    Added added_;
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
class ControlSite final : public ComObject<IOleClientSite, IOleInPlaceSite, IOleControlSite, IPropertyNotifySink> {
public:
    ControlSite(std::string name, HWND form, ComPtr<IOleInPlaceFrame> frame, RECT place, SiteEvents events);

    // The control placed here, for the names of its properties and to follow its size requests.
    void Seat(ComPtr<IUnknown> control);
    void Unseat();
    const RECT& Place() const noexcept { return place_; }
    void Move(const RECT& place);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** m) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** c) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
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
    HWND form_;
    ComPtr<IOleInPlaceFrame> frame_;
    RECT place_;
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
