#include "tarvik_object.hpp"

#include <array>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/hresult_error.hpp>
#include <tarvik/com/variant_conversion.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/server/dispatch.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "ambient_properties.hpp"
#include "connection_point_enumerator.hpp"
#include "dispatch_object.hpp"
#include "error_barrier.hpp"
#include "late_binding.hpp"
#include "unhandled_listener.hpp"
#include "variant_bridge.hpp"

namespace tarvik::win32 {

namespace {

// The name the control reports when its container has none for it.
constexpr std::string_view kSiteName = "Tarvik1";

IID InterfaceId() noexcept { return ToGuid(server::DispatchInterface().guid); }
IID EventInterfaceId() noexcept { return ToGuid(server::EventInterface().guid); }

com::ComPtr<ITypeLib> LoadOwnLibrary() {
    com::ComPtr<ITypeLib> library;
    com::Check(LoadTypeLibEx(ServerPath().c_str(), REGKIND_NONE, library.Out()), "LoadTypeLibEx");
    return library;
}

com::ComPtr<ITypeInfo> TypeInfoOf(ITypeLib& library, const IID& iid) {
    com::ComPtr<ITypeInfo> info;
    com::Check(library.GetTypeInfoOfGuid(iid, info.Out()), "ITypeLib::GetTypeInfoOfGuid");
    return info;
}

// The count an object is given while it is destroyed: a part called back on its
// way out (a window's last messages) takes and drops references without reaching zero again.
constexpr ULONG kDestroying = 1u << 30;

template <class T>
HRESULT Hand(T* out, const com::ComPtr<ITypeInfo>& info) {
    if (out == nullptr) return E_POINTER;
    *out = com::ComPtr<ITypeInfo>(info).Detach();
    return S_OK;
}

Variant ArgumentOrMissing(VARIANT* value) { return value == nullptr ? Variant::Missing() : FromVariant(*value); }

}  // namespace

com::ComPtr<ITarvik> TarvikObject::Create() { return com::ComPtr<ITarvik>::Adopt(new TarvikObject()); }

TarvikObject::TarvikObject()
    : library_(LoadOwnLibrary()),
      dispatchInfo_(TypeInfoOf(*library_.Get(), InterfaceId())),
      events_(*this),
      notices_(*this),
      holder_(*this),
      font_([this](const FontRef& font) { FontObjectChanged(font); }),
      embedding_(*static_cast<ITarvik*>(this), holder_),
      persistence_(*static_cast<ITarvik*>(this), holder_, [this] { embedding_.Reattach(); }),
      quickActivation_(*static_cast<ITarvik*>(this)) {
    SetMessageBoxCaption(com::Widened(server::TypeLibrary().name));
    // Placed once every part is here, for the control asks its host for ambient values;
    // a new object is clean, so the placing notifies nobody.
    starting_ = true;
    holder_.Start();
    starting_ = false;
}

// ---- IUnknown

HRESULT TarvikObject::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == InterfaceId()) *out = static_cast<ITarvik*>(this);
    else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
        *out = static_cast<IProvideClassInfo2*>(this);
    else if (iid == IID_ISupportErrorInfo) *out = static_cast<ISupportErrorInfo*>(this);
    else if (iid == IID_IConnectionPointContainer) *out = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IOleObject) *out = static_cast<IOleObject*>(&embedding_);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject) *out = static_cast<IOleInPlaceObject*>(&embedding_);
    else if (iid == IID_IOleInPlaceActiveObject) *out = static_cast<IOleInPlaceActiveObject*>(&embedding_);
    else if (iid == IID_IOleControl) *out = static_cast<IOleControl*>(&embedding_);
    else if (iid == IID_IViewObject || iid == IID_IViewObject2) *out = static_cast<IViewObject2*>(&embedding_);
    else if (iid == IID_IPersist || iid == IID_IPersistPropertyBag)
        *out = static_cast<IPersistPropertyBag*>(&persistence_);
    else if (iid == IID_IPersistStreamInit) *out = static_cast<IPersistStreamInit*>(&persistence_);
    else if (iid == IID_IPersistStorage) *out = static_cast<IPersistStorage*>(&persistence_);
    else if (iid == IID_IQuickActivate) *out = static_cast<IQuickActivate*>(&quickActivation_);
    else return E_NOINTERFACE;
    static_cast<IUnknown*>(*out)->AddRef();
    return S_OK;
}

ULONG TarvikObject::AddRef() { return ++references_; }

ULONG TarvikObject::Release() {
    const ULONG left = --references_;
    if (left == 0) {
        references_ = kDestroying;
        delete this;
    }
    return left;
}

// ---- IDispatch

HRESULT TarvikObject::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT TarvikObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return Hand(info, dispatchInfo_);
}

HRESULT TarvikObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    const HRESULT hr = CheckNamesCall(iid, names, count, ids);
    return hr != S_OK ? hr : MemberIds(names, count, ids);
}

HRESULT TarvikObject::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* exception, UINT* argumentError) {
    const HRESULT hr = CheckInvokeCall(iid, params);
    if (hr != S_OK) return hr;
    const com::KeepAlive alive(*static_cast<ITarvik*>(this));
    // The error information of an earlier call must not be taken for this one's.
    SetErrorInfo(0, nullptr);
    return InvokeMember(*this, holder_.Control(), id, flags, *params, result, exception, argumentError);
}

// ---- _Tarvik

Variant TarvikObject::Get(std::string_view member) {
    return server::Invoke(holder_.Control(), server::IdOfName(member), server::InvokeKind::PropertyGet, {});
}

void TarvikObject::Put(std::string_view member, Variant value, server::InvokeKind kind) {
    server::Invoke(holder_.Control(), server::IdOfName(member), kind, std::span<Variant>(&value, 1));
}

template <class Body>
HRESULT TarvikObject::GuardedKeepingAlive(Body&& body) noexcept {
    const com::KeepAlive alive(*static_cast<ITarvik*>(this));
    return Guarded(std::forward<Body>(body));
}

template <class T, class Store>
HRESULT TarvikObject::ReadInto(std::string_view member, T* value, Store store) {
    return GuardedKeepingAlive([&] {
        if (value == nullptr) return E_POINTER;
        store(Get(member), *value);
        return S_OK;
    });
}

HRESULT TarvikObject::Read(std::string_view member, short* value) {
    return ReadInto(member, value, [](const Variant& v, short& out) { out = conv::ToI2(v); });
}
HRESULT TarvikObject::Read(std::string_view member, long* value) {
    return ReadInto(member, value, [](const Variant& v, long& out) { out = conv::ToI4(v); });
}
HRESULT TarvikObject::Read(std::string_view member, OLE_COLOR* value) {
    return ReadInto(member, value, [](const Variant& v, OLE_COLOR& out) {
        out = static_cast<OLE_COLOR>(static_cast<uint32_t>(conv::ToI4(v)));
    });
}
HRESULT TarvikObject::Read(std::string_view member, BSTR* value) {
    return ReadInto(member, value, [](const Variant& v, BSTR& out) { out = com::Bstr(conv::ToText(v)).Detach(); });
}
HRESULT TarvikObject::Read(std::string_view member, VARIANT* value) {
    return ReadInto(member, value, [](const Variant& v, VARIANT& out) { ToVariant(v, &out); });
}
HRESULT TarvikObject::Read(std::string_view member, DATE* value) {
    return ReadInto(member, value, [](const Variant& v, DATE& out) { out = com::ToDate(conv::CDate(v)); });
}
HRESULT TarvikObject::get_Font(IDispatch** value) {
    return ReadInto("Font", value,
                    [this](const Variant& v, IDispatch*& out) { out = font_.ObjectFor(conv::ToFont(v)).Detach(); });
}
HRESULT TarvikObject::ReadBoolean(std::string_view member, VARIANT_BOOL* value) {
    return ReadInto(member, value, [](const Variant& v, VARIANT_BOOL& out) { out = conv::ToBoolean(v); });
}

HRESULT TarvikObject::Write(std::string_view member, short value) {
    return GuardedKeepingAlive([&] {
        Put(member, Variant(static_cast<int16_t>(value)));
        return S_OK;
    });
}
HRESULT TarvikObject::Write(std::string_view member, long value) {
    return GuardedKeepingAlive([&] {
        Put(member, Variant(static_cast<int32_t>(value)));
        return S_OK;
    });
}
HRESULT TarvikObject::Write(std::string_view member, OLE_COLOR value) {
    return GuardedKeepingAlive([&] {
        Put(member, Variant(static_cast<int32_t>(value)));
        return S_OK;
    });
}
HRESULT TarvikObject::Write(std::string_view member, BSTR value) {
    return GuardedKeepingAlive([&] {
        Put(member, Variant(com::Narrowed(value)));
        return S_OK;
    });
}
HRESULT TarvikObject::WriteRef(std::string_view member, short* value) {
    return value == nullptr ? E_POINTER : Write(member, *value);
}
HRESULT TarvikObject::WriteRef(std::string_view member, long* value) {
    return value == nullptr ? E_POINTER : Write(member, *value);
}
HRESULT TarvikObject::WriteRef(std::string_view member, OLE_COLOR* value) {
    return value == nullptr ? E_POINTER : Write(member, *value);
}
HRESULT TarvikObject::WriteRef(std::string_view member, VARIANT* value) {
    return GuardedKeepingAlive([&] {
        if (value == nullptr) return E_POINTER;
        Put(member, FromVariant(*value));
        return S_OK;
    });
}
HRESULT TarvikObject::WriteBoolean(std::string_view member, VARIANT_BOOL value) {
    return GuardedKeepingAlive([&] {
        Put(member, Variant(Boolean{value}));
        return S_OK;
    });
}

// A value the control has no type for (an array, an error code, a record) is no
// date either, and the write ignores it as it ignores every value that is not one.
HRESULT TarvikObject::put_Text(VARIANT* n_Text) {
    return GuardedKeepingAlive([&] {
        if (n_Text == nullptr) return E_POINTER;
        Variant value;
        try {
            value = FromVariant(*n_Text);
        } catch (const Error&) {
            return S_OK;
        }
        Put("Text", std::move(value));
        return S_OK;
    });
}

// Nothing stays nothing: the control's own write decides what no font means.
HRESULT TarvikObject::putref_Font(IDispatch* New_Font) {
    return GuardedKeepingAlive([&] {
        const StandardFontLink::Assigned assigned = StandardFontLink::FromHost(New_Font);
        Put("Font", Variant(ObjectRef(assigned.font)), server::InvokeKind::PropertyPutRef);
        font_.Link(assigned);
        return S_OK;
    });
}

// The host changed the font object itself (f.Bold = True): the control takes its
// font anew, so that the boxes and labels are measured and laid out in it.
void TarvikObject::FontObjectChanged(const FontRef& font) {
    if (holder_.Control().Font() != font) return;
    const com::KeepAlive alive(*static_cast<ITarvik*>(this));
    try {
        Put("Font", Variant(ObjectRef(font)), server::InvokeKind::PropertyPutRef);
    } catch (const Error& error) {
        Unhandled("Font_Changed", error);
    }
}

HRESULT TarvikObject::Call(std::string_view member) {
    return GuardedKeepingAlive([&] {
        server::Invoke(holder_.Control(), server::IdOfName(member), server::InvokeKind::Method, {});
        return S_OK;
    });
}

HRESULT TarvikObject::PopupMenu(IDispatch** Menu, VARIANT* Flags, VARIANT* X, VARIANT* Y, VARIANT* DefaultMenu) {
    return GuardedKeepingAlive([&] {
        if (Menu == nullptr) return E_POINTER;
        std::array<Variant, 5> args = {Variant(FromDispatch(*Menu)), ArgumentOrMissing(Flags), ArgumentOrMissing(X),
                                       ArgumentOrMissing(Y), ArgumentOrMissing(DefaultMenu)};
        server::Invoke(holder_.Control(), server::IdOfName("PopupMenu"), server::InvokeKind::Method, args);
        return S_OK;
    });
}

// ---- IProvideClassInfo2

HRESULT TarvikObject::GetClassInfo(ITypeInfo** info) {
    return Guarded([&] { return Hand(info, TypeInfoOf(*library_.Get(), ToGuid(server::ControlClass().guid))); });
}

HRESULT TarvikObject::GetGUID(DWORD kind, GUID* guid) {
    if (guid == nullptr) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = EventInterfaceId();
    return S_OK;
}

// ---- ISupportErrorInfo

HRESULT TarvikObject::InterfaceSupportsErrorInfo(REFIID iid) {
    return iid == InterfaceId() || iid == IID_IDispatch ? S_OK : S_FALSE;
}

// ---- IConnectionPointContainer

HRESULT TarvikObject::EnumConnectionPoints(IEnumConnectionPoints** points) {
    return Guarded([&] {
        if (points == nullptr) return E_POINTER;
        *points = NewConnectionPointEnumerator(
                      {com::ComPtr<IConnectionPoint>::Share(&events_), com::ComPtr<IConnectionPoint>::Share(&notices_)})
                      .Detach();
        return S_OK;
    });
}

HRESULT TarvikObject::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (point == nullptr) return E_POINTER;
    *point = nullptr;
    if (iid == IID_IPropertyNotifySink) {
        notices_.AddRef();
        *point = &notices_;
        return S_OK;
    }
    if (iid != EventInterfaceId()) return CONNECT_E_NOCONNECTION;
    events_.AddRef();
    *point = &events_;
    return S_OK;
}

// ---- What the framework asks of the container

bool TarvikObject::AmbientUserMode() { return win32::AmbientUserMode(embedding_.ClientSite()); }

std::string TarvikObject::AmbientDisplayName() { return win32::AmbientDisplayName(embedding_.ClientSite(), kSiteName); }

FontRef TarvikObject::AmbientFont() { return win32::AmbientFont(embedding_.ClientSite()); }

void TarvikObject::PropertyChanged(std::string_view propertyName) {
    if (starting_) return;
    persistence_.MarkDirty();
    DISPID id = DISPID_UNKNOWN;
    try {
        id = static_cast<DISPID>(server::IdOfName(propertyName));
    } catch (const Error&) {}
    notices_.Changed(id);
}

void TarvikObject::RaiseEvent(platform::EventId id, std::span<int16_t> args) { Fire(id, args); }

void TarvikObject::Fire(platform::EventId id, std::span<int16_t> args) {
    if (embedding_.EventsFrozen()) return;
    events_.Fire(id, args);
}

ObjectRef TarvikObject::Extender() {
    IOleClientSite* site = embedding_.ClientSite();
    if (site == nullptr) return nullptr;
    auto control = com::ComPtr<IOleClientSite>::Share(site).As<IOleControlSite>(IID_IOleControlSite);
    com::ComPtr<IDispatch> extender;
    if (!control || FAILED(control->GetExtendedControl(extender.Out())) || !extender) return nullptr;
    return FromDispatch(extender.Get());
}

void TarvikObject::SizeRequested(SIZE pixels) { embedding_.SizeRequested(pixels); }

void TarvikObject::FocusEntered() { embedding_.FocusEntered(); }

void TarvikObject::FocusLeft() { embedding_.FocusLeft(); }

// A read handler that stopped at a key is the container's to hear of, in its error
// log, and a write handler that failed fails the save; every other handler's error only a
// test server's listener hears, besides the debugger.
void TarvikObject::Unhandled(std::string_view handler, const Error& error) {
    const bool reading = handler == "UserControl_ReadProperties";
    if (reading) persistence_.ReadStopped(error);
    if (handler == "UserControl_WriteProperties") persistence_.WriteStopped(error);
    const std::wstring text = com::Widened(std::string(handler) + ": " + error.Description() + "\n");
    OutputDebugStringW(text.c_str());
    if (!reading && UnhandledHeard()) TellUnhandled(AmbientDisplayName(), handler, error);
}

}  // namespace tarvik::win32
