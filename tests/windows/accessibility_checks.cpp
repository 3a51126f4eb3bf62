// tarvik-accessibility-test: what a screen reader's client gets of the control
// through oleacc, in Wine's ATL container with a label before the control and in
// a site of its own that names the control: a name for the surface and for each
// box, the boxes' role and value, their reading order as the field order puts
// them on screen, and the module kept loaded while a client holds an object.
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>
#include <olectl.h>

#include <string>
#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/in_place_site.hpp>
#include <tarvik/com/named_dispatch.hpp>
#include <tarvik/com/wide_text.hpp>
#include "check.hpp"
#include "container_support.hpp"
#include "dispatcher.hpp"

namespace tarvik::wintest {

namespace {

using com::ComPtr;
using com::Narrowed;

using AxWinInit = BOOL(WINAPI*)();
using AxGetControl = HRESULT(WINAPI*)(HWND, IUnknown**);

VARIANT Self() {
    VARIANT self;
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    return self;
}

ComPtr<IAccessible> ClientObject(HWND window) {
    ComPtr<IAccessible> object;
    EXPECT_OK(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(object.Out())));
    return object;
}

// The name a client reads, in UTF-8; "(none)" when there is none.
std::string NameOf(IAccessible* object) {
    if (object == nullptr) return "(no object)";
    BSTR name = nullptr;
    const HRESULT hr = object->get_accName(Self(), &name);
    std::string text = hr == S_OK && name != nullptr ? Narrowed(name) : "(none)";
    SysFreeString(name);
    return text;
}

std::string ValueOf(IAccessible* object) {
    BSTR value = nullptr;
    const HRESULT hr = object->get_accValue(Self(), &value);
    std::string text = hr == S_OK && value != nullptr ? Narrowed(value) : "(none)";
    SysFreeString(value);
    return text;
}

long RoleOf(IAccessible* object) {
    VARIANT role;
    VariantInit(&role);
    if (FAILED(object->get_accRole(Self(), &role)) || V_VT(&role) != VT_I4) return -1;
    return V_I4(&role);
}

std::string WindowText(HWND window) {
    wchar_t text[64] = {};
    const int length = GetWindowTextW(window, text, 64);
    return Narrowed(std::wstring_view(text, static_cast<size_t>(length)));
}

// The boxes by their identifiers: 1 the day, 2 the month, 3 the year.
HWND Box(HWND surface, int id) {
    for (HWND box : Edits(surface)) {
        if (GetDlgCtrlID(box) == id) return box;
    }
    return nullptr;
}

// The boxes' identifiers in the order a reader walks them: their z-order.
std::string ReadingOrder(HWND surface) {
    const HWND any = Box(surface, 1);
    std::string order;
    if (any == nullptr) return order;
    for (HWND w = GetWindow(GetParent(any), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        order += std::to_string(GetDlgCtrlID(w));
    return order;
}

HWND SurfaceOf(IUnknown* control) {
    HWND surface = nullptr;
    auto inPlace = ComPtr<IUnknown>::Share(control).As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    if (inPlace) inPlace->GetWindow(&surface);
    return surface;
}

void SetFormato(IUnknown* control, short formato) {
    auto dispatch = ComPtr<IUnknown>::Share(control).As<IDispatch>(IID_IDispatch);
    if (!dispatch) return;
    Dispatcher host(*dispatch.Get());
    EXPECT_OK(host.Put(host.Id(L"Formato"), Short(formato)).hr);
    Pump();
}

// In Wine's ATL container, behind a label of the frame's.
void InTheAtlContainer() {
    std::fprintf(stderr, "the control in the ATL container, after a label\n");
    HMODULE atl = LoadLibraryW(L"atl.dll");
    EXPECT_TRUE(atl != nullptr);
    if (!atl) return;
    auto init = reinterpret_cast<AxWinInit>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    auto getControl = reinterpret_cast<AxGetControl>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
    if (!init || !getControl || !init()) {
        EXPECT_TRUE(false);
        return;
    }
    HWND top = NewFrameWindow(L"TarvikAccessibilityFrame", L"Tarvik read aloud", 10, 10, 400, 200);
    HWND label = CreateWindowExW(0, L"STATIC", L"Date of birth:", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 100, 20, top,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND host = CreateWindowExW(0, L"AtlAxWin", L"Tarvikon.Tarvik", WS_CHILD | WS_VISIBLE, 120, 10, 200, 60, top,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_TRUE(label != nullptr && host != nullptr);
    Pump();
    ComPtr<IUnknown> control;
    if (host) EXPECT_OK(getControl(host, control.Out()));
    HWND surface = control ? SurfaceOf(control.Get()) : nullptr;
    EXPECT_TRUE(surface != nullptr);
    if (surface == nullptr) {
        DestroyWindow(top);
        return;
    }

    // The surface reads as the label before it, without its access key's mark.
    struct LabelCase {
        const wchar_t* caption;
        const char* name;
    };
    for (const LabelCase& c :
         {LabelCase{L"Date of birth:", "Date of birth:"}, LabelCase{L"&Fecha de alta", "Fecha de alta"},
          LabelCase{L"Salt && pepper", "Salt & pepper"}}) {
        SetWindowTextW(label, c.caption);
        EXPECT_EQ(NameOf(ClientObject(surface).Get()), std::string(c.name));
    }
    SetWindowTextW(label, L"Date of birth:");

    // Each box says which part of the date it holds, and is the system's text field otherwise.
    const char* parts[] = {"D\u00eda", "Mes", "A\u00f1o"};
    for (int id = 1; id <= 3; ++id) {
        HWND box = Box(surface, id);
        EXPECT_TRUE(box != nullptr);
        if (box == nullptr) continue;
        ComPtr<IAccessible> object = ClientObject(box);
        if (!object) continue;
        EXPECT_EQ(NameOf(object.Get()), std::string(parts[id - 1]));
        EXPECT_EQ(RoleOf(object.Get()), static_cast<long>(ROLE_SYSTEM_TEXT));
        EXPECT_EQ(ValueOf(object.Get()), WindowText(box));
    }

    // Read in the order on screen: month first under Formato 1, and back.
    EXPECT_EQ(ReadingOrder(surface), std::string("123"));
    SetFormato(control.Get(), 1);
    EXPECT_EQ(ReadingOrder(surface), std::string("213"));
    SetFormato(control.Get(), 0);
    EXPECT_EQ(ReadingOrder(surface), std::string("123"));

    // A client that holds a box's object past the control keeps the module loaded,
    // whose code the object is, and may still ask it.
    ComPtr<IAccessible> held = ClientObject(Box(surface, 2));
    HMODULE server = GetModuleHandleW(L"Tarvikon.ocx");
    auto canUnload = server != nullptr ? reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
                                             reinterpret_cast<void*>(GetProcAddress(server, "DllCanUnloadNow")))
                                       : nullptr;
    EXPECT_TRUE(canUnload != nullptr);
    control.Reset();
    DestroyWindow(host);
    Pump();
    EXPECT_TRUE(!IsWindow(surface));
    if (canUnload) EXPECT_EQ(Hex(canUnload()), Hex(S_FALSE));
    EXPECT_EQ(NameOf(held.Get()), std::string("Mes"));
    held.Reset();
    if (canUnload) EXPECT_EQ(Hex(canUnload()), Hex(S_OK));
    DestroyWindow(top);
}

// A site whose ambient display name is the only name the container gives.
class NamingSite final : public com::InPlaceSite<> {
public:
    NamingSite(HWND window, RECT place, std::wstring name)
        : InPlaceSite(window, place),
          ambient_(ComPtr<IDispatch>::Adopt(
              new com::NamedDispatch({}, [name = std::move(name)](DISPID id, WORD, DISPPARAMS&, VARIANT* result) {
                  if (result == nullptr) return E_POINTER;
                  if (id != DISPID_AMBIENT_DISPLAYNAME) return DISP_E_MEMBERNOTFOUND;
                  V_VT(result) = VT_BSTR;
                  V_BSTR(result) = SysAllocString(name.c_str());
                  return S_OK;
              }))) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IDispatch) return ambient_->QueryInterface(iid, out);
        return AnswerSite(iid, out);
    }

private:
    ComPtr<IDispatch> ambient_;
};

// With no label before it, the surface reads as the container's name for the control.
void NamedByTheContainer() {
    std::fprintf(stderr, "the control named by its container, no label\n");
    HWND top = NewFrameWindow(L"TarvikAccessibilityNamed", L"Tarvik named", 10, 220, 400, 200);
    const RECT place{10, 10, 141, 67};
    auto site = ComPtr<NamingSite>::Adopt(new NamingSite(top, place, L"FechaDeAlta"));
    ComPtr<IUnknown> control = PlaceNewControl(static_cast<IOleClientSite*>(site.Get()), top, place);
    if (!control) {
        DestroyWindow(top);
        return;
    }
    auto object = control.As<IOleObject>(IID_IOleObject);
    Pump();
    HWND surface = SurfaceOf(control.Get());
    EXPECT_TRUE(surface != nullptr);
    if (surface) EXPECT_EQ(NameOf(ClientObject(surface).Get()), std::string("FechaDeAlta"));
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    object.Reset();
    control.Reset();
    Pump();
    DestroyWindow(top);
}

}  // namespace

}  // namespace tarvik::wintest

int main() {
    if (FAILED(OleInitialize(nullptr))) return 2;
    tarvik::wintest::WatchMessageBoxes();
    tarvik::wintest::InTheAtlContainer();
    tarvik::wintest::NamedByTheContainer();
    tarvik::wintest::StopWatchingMessageBoxes();
    OleUninitialize();
    return tarvik::wintest::Verdict();
}
