#include "ole_embedding.hpp"

#include <climits>
#include <cmath>

#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/registration.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "error_barrier.hpp"

namespace tarvik::win32 {
namespace {

// HIMETRIC: hundredths of a millimetre, 2540 to the inch; twips are 1440 to the inch.
// A size past what a LONG holds reads back as the largest one: single-precision
// twips round the largest extents a container can set up past it.
LONG HimetricOf(float twips) noexcept {
    const double himetric = std::round(static_cast<double>(twips) * 2540.0 / 1440.0);
    if (!(himetric > static_cast<double>(LONG_MIN))) return himetric < 0 ? LONG_MIN : 0;
    if (himetric >= static_cast<double>(LONG_MAX)) return LONG_MAX;
    return static_cast<LONG>(himetric);
}
float TwipsOf(LONG himetric) noexcept { return static_cast<float>(static_cast<double>(himetric) * 1440.0 / 2540.0); }

HRESULT ExtentOf(ControlHolder& holder, DWORD aspect, SIZEL* size) {
    if (size == nullptr) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    platform::Surface& surface = holder.Site().UserControl();
    *size = SIZEL{HimetricOf(surface.Width()), HimetricOf(surface.Height())};
    return S_OK;
}

}  // namespace

OleEmbedding::~OleEmbedding() = default;

// ---- IOleObject

HRESULT OleEmbedding::SetClientSite(IOleClientSite* site) {
    const com::KeepAlive alive(owner_);
    return Guarded([&] {
        clientSite_ = com::ComPtr<IOleClientSite>::Share(site);
        // A container that gives a site shows the control: it has windows from now on,
        // made once they are needed (after the InitNew or Load that usually follows).
        if (site != nullptr) holder_.UseWindows();
        return S_OK;
    });
}

HRESULT OleEmbedding::GetClientSite(IOleClientSite** site) {
    if (site == nullptr) return E_POINTER;
    *site = com::ComPtr<IOleClientSite>(clientSite_).Detach();
    return S_OK;
}

// Each call out may have the container release the object or call it back: the
// object stays alive until the call returns, and what it calls is held locally.
HRESULT OleEmbedding::Close(DWORD saveOption) {
    const com::KeepAlive alive(owner_);
    return Guarded([&] {
        closed_ = true;
        if (inPlaceSite_) InPlaceDeactivate();
        if (saveOption == OLECLOSE_SAVEIFDIRTY) {
            if (const com::ComPtr<IOleClientSite> site = clientSite_) site->SaveObject();
        }
        if (const com::ComPtr<IOleAdviseHolder> holder = adviseHolder_) holder->SendOnClose();
        return S_OK;
    });
}

HRESULT OleEmbedding::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker != nullptr) *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT OleEmbedding::GetClipboardData(DWORD, IDataObject** data) {
    if (data != nullptr) *data = nullptr;
    return E_NOTIMPL;
}

HRESULT OleEmbedding::DoVerb(LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND, LPCRECT) {
    const com::KeepAlive alive(owner_);
    return Guarded([&]() -> HRESULT {
        const com::ComPtr<IOleClientSite> site =
            com::ComPtr<IOleClientSite>::Share(activeSite != nullptr ? activeSite : clientSite_.Get());
        switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_UIACTIVATE: return Activate(site.Get(), true);
        case OLEIVERB_INPLACEACTIVATE: return Activate(site.Get(), false);
        case OLEIVERB_HIDE:
            UIDeactivate();
            if (WindowSite* windows = holder_.Windows()) ShowWindow(windows->SurfaceWindow(), SW_HIDE);
            return S_OK;
        case OLEIVERB_DISCARDUNDOSTATE: return S_OK;
        default: return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
        }
    });
}

HRESULT OleEmbedding::Activate(IOleClientSite* site, bool uiActivate) {
    // A closed object is done with its container: showing it again would need one.
    if (closed_) return E_UNEXPECTED;
    if (site == nullptr && !inPlaceSite_) return E_INVALIDARG;
    if (!inPlaceSite_) {
        com::ComPtr<IOleInPlaceSite> inPlace =
            com::ComPtr<IOleClientSite>::Share(site).As<IOleInPlaceSite>(IID_IOleInPlaceSite);
        if (!inPlace) return E_NOINTERFACE;
        if (inPlace->CanInPlaceActivate() != S_OK) return E_FAIL;
        HWND parent = nullptr;
        if (FAILED(inPlace->GetWindow(&parent)) || parent == nullptr) return E_FAIL;
        OLEINPLACEFRAMEINFO frameInfo{};
        frameInfo.cb = sizeof frameInfo;
        RECT position{}, clip{};
        com::ComPtr<IOleInPlaceFrame> frame;
        com::ComPtr<IOleInPlaceUIWindow> document;
        if (FAILED(inPlace->GetWindowContext(frame.Out(), document.Out(), &position, &clip, &frameInfo))) return E_FAIL;
        holder_.UseWindows();
        holder_.Windows();  // built before the container hears of the activation and asks for them
        inPlaceSite_ = inPlace;
        frame_ = std::move(frame);
        document_ = std::move(document);
        position_ = position;
        inPlace->OnInPlaceActivate();
        // The container may have deactivated or closed the object meanwhile.
        if (inPlaceSite_.Get() != inPlace.Get() || closed_) return closed_ ? E_UNEXPECTED : S_OK;
        holder_.Windows()->Attach(parent, position_);
    }
    if (uiActivate) {
        ActivateUi();
        if (inPlaceSite_) holder_.Windows()->TakeFocus();
    }
    return S_OK;
}

void OleEmbedding::ActivateUi() {
    if (uiActive_ || !inPlaceSite_) return;
    uiActive_ = true;
    const com::ComPtr<IOleInPlaceSite> site = inPlaceSite_;
    site->OnUIActivate();
    if (!uiActive_) return;  // deactivated from the notice
    const std::wstring name = com::Widened(server::ControlClass().name);
    auto* active = static_cast<IOleInPlaceActiveObject*>(this);
    if (const com::ComPtr<IOleInPlaceFrame> frame = frame_) frame->SetActiveObject(active, name.c_str());
    if (const com::ComPtr<IOleInPlaceUIWindow> document = document_) document->SetActiveObject(active, name.c_str());
}

void OleEmbedding::Reattach() {
    if (inPlaceSite_ && holder_.Windows()) {
        HWND parent = nullptr;
        if (SUCCEEDED(inPlaceSite_->GetWindow(&parent))) holder_.Windows()->Attach(parent, position_);
    }
}

void OleEmbedding::SizeRequested(SIZE pixels) {
    const com::ComPtr<IOleInPlaceSite> site = inPlaceSite_;
    if (!site) return;
    RECT wanted{position_.left, position_.top, position_.left + pixels.cx, position_.top + pixels.cy};
    site->OnPosRectChange(&wanted);
}

void OleEmbedding::FocusEntered() {
    if (inPlaceSite_ && !uiActive_) ActivateUi();
    if (auto site = clientSite_.As<IOleControlSite>(IID_IOleControlSite)) site->OnFocus(TRUE);
}

void OleEmbedding::FocusLeft() {
    if (auto site = clientSite_.As<IOleControlSite>(IID_IOleControlSite)) site->OnFocus(FALSE);
}

HRESULT OleEmbedding::EnumVerbs(IEnumOLEVERB** verbs) {
    if (verbs != nullptr) *verbs = nullptr;
    return OLE_S_USEREG;
}

HRESULT OleEmbedding::GetUserClassID(CLSID* clsid) {
    if (clsid == nullptr) return E_POINTER;
    *clsid = ToGuid(server::ControlClass().guid);
    return S_OK;
}

HRESULT OleEmbedding::GetUserType(DWORD, LPOLESTR* type) {
    if (type != nullptr) *type = nullptr;
    return OLE_S_USEREG;
}

HRESULT OleEmbedding::SetExtent(DWORD aspect, SIZEL* size) {
    const com::KeepAlive alive(owner_);
    return Guarded([&] {
        if (size == nullptr) return E_POINTER;
        if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        holder_.Site().UserControl().Size(TwipsOf(size->cx), TwipsOf(size->cy));
        return S_OK;
    });
}

HRESULT OleEmbedding::GetExtent(DWORD aspect, SIZEL* size) {
    return Guarded([&] { return ExtentOf(holder_, aspect, size); });
}

HRESULT OleEmbedding::Advise(IAdviseSink* sink, DWORD* connection) {
    return Guarded([&] {
        if (!adviseHolder_) {
            const HRESULT hr = CreateOleAdviseHolder(adviseHolder_.Out());
            if (FAILED(hr)) return hr;
        }
        return adviseHolder_->Advise(sink, connection);
    });
}

HRESULT OleEmbedding::Unadvise(DWORD connection) {
    return adviseHolder_ ? adviseHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT OleEmbedding::EnumAdvise(IEnumSTATDATA** advises) {
    if (advises == nullptr) return E_POINTER;
    *advises = nullptr;
    return adviseHolder_ ? adviseHolder_->EnumAdvise(advises) : S_OK;
}

HRESULT OleEmbedding::GetMiscStatus(DWORD, DWORD* status) {
    if (status == nullptr) return E_POINTER;
    *status = server::kClassMiscStatus;
    return S_OK;
}

// ---- IOleWindow

HRESULT OleEmbedding::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = nullptr;
    if (!inPlaceSite_ || !holder_.Windows()) return E_FAIL;
    *window = holder_.Windows()->SurfaceWindow();
    return S_OK;
}

// ---- IOleInPlaceObject

HRESULT OleEmbedding::InPlaceDeactivate() {
    const com::KeepAlive alive(owner_);
    return Guarded([&] {
        if (!inPlaceSite_) return S_OK;
        UIDeactivate();
        // The container may have deactivated the object from the notice already.
        const com::ComPtr<IOleInPlaceSite> site = std::move(inPlaceSite_);
        if (!site) return S_OK;
        if (WindowSite* windows = holder_.Windows()) windows->Park();
        frame_.Reset();
        document_.Reset();
        site->OnInPlaceDeactivate();
        return S_OK;
    });
}

HRESULT OleEmbedding::UIDeactivate() {
    if (!uiActive_) return S_OK;
    const com::KeepAlive alive(owner_);
    uiActive_ = false;
    const com::ComPtr<IOleInPlaceFrame> frame = frame_;
    const com::ComPtr<IOleInPlaceUIWindow> document = document_;
    const com::ComPtr<IOleInPlaceSite> site = inPlaceSite_;
    if (frame) frame->SetActiveObject(nullptr, nullptr);
    if (document) document->SetActiveObject(nullptr, nullptr);
    if (site) site->OnUIDeactivate(FALSE);
    return S_OK;
}

HRESULT OleEmbedding::SetObjectRects(LPCRECT position, LPCRECT) {
    const com::KeepAlive alive(owner_);
    return Guarded([&] {
        if (position == nullptr) return E_POINTER;
        position_ = *position;
        if (WindowSite* windows = holder_.Windows()) windows->SetBounds(position_);
        return S_OK;
    });
}

// ---- IOleInPlaceActiveObject

// The boxes take their keys from the ordinary dispatch of the container's loop.
HRESULT OleEmbedding::TranslateAccelerator(LPMSG message) { return message == nullptr ? E_POINTER : S_FALSE; }

// ---- IOleControl

HRESULT OleEmbedding::GetControlInfo(CONTROLINFO* info) {
    if (info == nullptr) return E_POINTER;
    info->cb = sizeof *info;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

// The ambient properties are asked for each time the control needs them.
HRESULT OleEmbedding::OnAmbientPropertyChange(DISPID) { return S_OK; }

HRESULT OleEmbedding::FreezeEvents(BOOL freeze) {
    if (freeze) ++frozen_;
    else if (frozen_ > 0) --frozen_;
    return S_OK;
}

// ---- IViewObject2

HRESULT OleEmbedding::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                           BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    return Guarded([&] {
        if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        if (dc == nullptr || bounds == nullptr) return E_INVALIDARG;
        const RECT r{bounds->left, bounds->top, bounds->right, bounds->bottom};
        if (WindowSite* windows = holder_.Windows()) {
            windows->Draw(dc, r);
        } else {
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
        return S_OK;
    });
}

HRESULT OleEmbedding::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colours) {
    if (colours != nullptr) *colours = nullptr;
    return S_FALSE;
}

HRESULT OleEmbedding::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    viewAspects_ = aspects;
    viewFlags_ = flags;
    viewSink_ = com::ComPtr<IAdviseSink>::Share(sink);
    return S_OK;
}

HRESULT OleEmbedding::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects != nullptr) *aspects = viewAspects_;
    if (flags != nullptr) *flags = viewFlags_;
    if (sink != nullptr) *sink = com::ComPtr<IAdviseSink>(viewSink_).Detach();
    return S_OK;
}

HRESULT OleEmbedding::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    return Guarded([&] { return ExtentOf(holder_, aspect, size); });
}

}  // namespace tarvik::win32
