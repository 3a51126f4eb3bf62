// tarvik-container-test: the project's own container. It places controls in its
// window with ambient properties, an extender with a data binding and a property
// bag, replays a scenario script through real window messages (key messages sent
// to the boxes, the window focus moved between them and out of the control), and
// prints the transcript the scripted host prints for the same script.
// usage: tarvik-container-test SCRIPT
#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "com_owners.hpp"
#include "com_ptr.hpp"
#include "container_support.hpp"
#include "site_objects.hpp"
#include "wide_text.hpp"

using tarvik::win32::Bstr;
using tarvik::win32::ComPtr;
using tarvik::win32::Narrowed;
using tarvik::win32::Widened;

namespace {

void Line(const std::string& text) { std::printf("%s\n", text.c_str()); }

using tarvik::testing::InPlaceSite;
using tarvik::testing::Unknown;

// An IDispatch whose members are a table of names and one handler.
class Dispatch final : public Unknown<IDispatch> {
public:
    using Handler = std::function<HRESULT(DISPID, WORD, DISPPARAMS*, VARIANT*)>;
    Dispatch(std::vector<std::pair<std::wstring, DISPID>> names, Handler handler)
        : names_(std::move(names)), handler_(std::move(handler)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            for (const auto& [name, id] : names_)
                if (lstrcmpiW(name.c_str(), names[i]) == 0) ids[i] = id;
            if (ids[i] == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        return handler_(id, flags, params, result);
    }

private:
    std::vector<std::pair<std::wstring, DISPID>> names_;
    Handler handler_;
};

// ---- The property bag: every key in the order written

class Bag final : public Unknown<IPropertyBag> {
public:
    ~Bag() override {
        for (auto& [key, value] : entries_) VariantClear(&value);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IPropertyBag) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IPropertyBag*>(this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR key, VARIANT* value, IErrorLog*) override {
        for (auto& [k, v] : entries_)
            if (lstrcmpiW(k.c_str(), key) == 0) return VariantCopy(value, &v);
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR key, VARIANT* value) override {
        for (auto& [k, v] : entries_) {
            if (lstrcmpiW(k.c_str(), key) == 0) return VariantCopy(&v, value);
        }
        entries_.emplace_back(key, VARIANT{});
        VariantInit(&entries_.back().second);
        return VariantCopy(&entries_.back().second, value);
    }
    size_t Size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::wstring, VARIANT>> entries_;
};

// ---- Values as the transcript prints them

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string ValueText(const VARIANT& v) {
    switch (V_VT(&v)) {
    case VT_I2: return std::to_string(V_I2(&v));
    case VT_I4: return std::to_string(V_I4(&v));
    case VT_BOOL: return V_BOOL(&v) ? "True" : "False";
    case VT_BSTR: return Quoted(Narrowed(V_BSTR(&v)));
    case VT_EMPTY: return "Empty";
    default: return "?";
    }
}

VARIANT ParseValue(const std::string& text) {
    VARIANT v;
    VariantInit(&v);
    if (text == "True" || text == "False") {
        V_VT(&v) = VT_BOOL;
        V_BOOL(&v) = text == "True" ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (!text.empty() && text.front() == '"') {
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = Bstr(text.substr(1, text.size() - 2)).Detach();
    } else {
        const long n = std::stol(text);
        if (n >= -32768 && n <= 32767) {
            V_VT(&v) = VT_I2;
            V_I2(&v) = static_cast<SHORT>(n);
        } else {
            V_VT(&v) = VT_I4;
            V_I4(&v) = n;
        }
    }
    return v;
}

// Message boxes go into the transcript as they appear, and are closed with OK.
void NoteMessageBox(const std::string& text) { Line("  MsgBox " + Quoted(text)); }

void Pump() {
    for (int round = 0; round < 3; ++round) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

// ---- The test server beside this program: the shipped server's objects with a fixed today

class TestServer {
public:
    TestServer() {
        wchar_t path[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring file(path, length);
        file = file.substr(0, file.find_last_of(L"\\/") + 1) + L"TarvikonTest.ocx";
        module_ = LoadLibraryW(file.c_str());
        if (module_ == nullptr) return;
        using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
        auto get =
            reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module_, "DllGetClassObject")));
        fixToday_ =
            reinterpret_cast<FixTodayFunction>(reinterpret_cast<void*>(GetProcAddress(module_, "TarvikTestFixToday")));
        const CLSID clsid = tarvik::win32::ToGuid(tarvik::server::ControlClass().guid);
        if (get) get(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory_.Out()));
    }
    // The module stays loaded to the end of the process: its windows may outlive the objects.
    ComPtr<IUnknown> Create() const {
        ComPtr<IUnknown> control;
        if (factory_) factory_->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(control.Out()));
        return control;
    }
    // `date` as YYYY-MM-DD.
    void FixToday(const std::string& date) const {
        int year = 0, month = 0, day = 0;
        if (fixToday_ && std::sscanf(date.c_str(), "%d-%d-%d", &year, &month, &day) == 3) fixToday_(year, month, day);
    }

private:
    using FixTodayFunction = BOOL(__cdecl*)(int, int, int);
    HMODULE module_ = nullptr;
    ComPtr<IClassFactory> factory_;
    FixTodayFunction fixToday_ = nullptr;
};

const TestServer& Server() {
    static const TestServer server;
    return server;
}

// ---- One control on the container's form

struct Placed;

class Site final : public InPlaceSite<IOleControlSite, IPropertyNotifySink> {
public:
    Site(std::string name, HWND window, RECT place);
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) *out = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) *out = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleControlSite) *out = static_cast<IOleControlSite*>(this);
        else if (iid == IID_IPropertyNotifySink) *out = static_cast<IPropertyNotifySink*>(this);
        else if (iid == IID_IDispatch) return ambient_->QueryInterface(iid, out);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // IOleControlSite
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** out) override {
        extender_->AddRef();
        *out = extender_.Get();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }
    // IPropertyNotifySink
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override;
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

    std::string name;
    ComPtr<ITypeInfo> controlInfo;

private:
    ComPtr<IDispatch> ambient_;
    ComPtr<IDispatch> binding_;
    ComPtr<IDispatch> extender_;
};

Site::Site(std::string n, HWND window, RECT place) : InPlaceSite(window, place), name(std::move(n)) {
    ambient_ = ComPtr<IDispatch>::Adopt(new Dispatch({}, [this](DISPID id, WORD, DISPPARAMS*, VARIANT* result) {
        if (result == nullptr) return E_POINTER;
        if (id == DISPID_AMBIENT_USERMODE) {
            V_VT(result) = VT_BOOL;
            V_BOOL(result) = VARIANT_TRUE;
            return S_OK;
        }
        if (id == DISPID_AMBIENT_DISPLAYNAME) {
            V_VT(result) = VT_BSTR;
            V_BSTR(result) = Bstr(name).Detach();
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }));
    binding_ = ComPtr<IDispatch>::Adopt(
        new Dispatch({{L"DataChanged", 1}}, [this](DISPID id, WORD flags, DISPPARAMS*, VARIANT*) {
            if (id != 1 || (flags & DISPATCH_PROPERTYPUT) == 0) return DISP_E_MEMBERNOTFOUND;
            Line("  DataChanged " + name);
            return S_OK;
        }));
    extender_ = ComPtr<IDispatch>::Adopt(
        new Dispatch({{L"DataBindings", 1}, {L"Name", 2}}, [this](DISPID id, WORD, DISPPARAMS*, VARIANT* result) {
            if (result == nullptr) return E_POINTER;
            if (id == 1) {
                V_VT(result) = VT_DISPATCH;
                V_DISPATCH(result) = ComPtr<IDispatch>(binding_).Detach();
                return S_OK;
            }
            if (id == 2) {
                V_VT(result) = VT_BSTR;
                V_BSTR(result) = Bstr(name).Detach();
                return S_OK;
            }
            return DISP_E_MEMBERNOTFOUND;
        }));
}

HRESULT Site::OnChanged(DISPID id) {
    Bstr member;
    UINT count = 0;
    if (controlInfo) controlInfo->GetNames(id, member.Out(), 1, &count);
    Line("  PropertyChanged " + name + "." + Narrowed(member.Get()));
    return S_OK;
}

ComPtr<IDispatch> EventSink(const std::string& name) {
    return ComPtr<IDispatch>::Adopt(new Dispatch({}, [name](DISPID id, WORD, DISPPARAMS* params, VARIANT*) {
        auto arg = [params](UINT i) { return *V_I2REF(&params->rgvarg[params->cArgs - 1 - i]); };
        switch (id) {
        case 1: Line("  Event " + name + ".Change"); break;
        case 2:
            Line("  Event " + name + ".KeyDown KeyCode=" + std::to_string(arg(0)) + " Shift=" + std::to_string(arg(1)));
            break;
        case 3: Line("  Event " + name + ".KeyPress KeyAscii=" + std::to_string(arg(0))); break;
        case 4:
            Line("  Event " + name + ".KeyUp KeyCode=" + std::to_string(arg(0)) + " Shift=" + std::to_string(arg(1)));
            break;
        default: break;
        }
        return S_OK;
    }));
}

struct Placed {
    ComPtr<Site> site;
    ComPtr<IUnknown> control;
    ComPtr<IDispatch> dispatch;
    HWND surface = nullptr;
    HWND boxes[3] = {};
};

BOOL CALLBACK CollectBox(HWND window, LPARAM into) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    const int id = GetDlgCtrlID(window);
    if (lstrcmpiW(name, L"Edit") == 0 && id >= 1 && id <= 3) reinterpret_cast<Placed*>(into)->boxes[id - 1] = window;
    return TRUE;
}

class Container {
public:
    explicit Container(std::string scriptDir) : dir_(std::move(scriptDir)) {
        window_ = tarvik::wintest::NewFrameWindow(L"TarvikTestContainer", L"Tarvik test container", 20, 20, 500, 300);
        neutral_ = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 380, 220, 80, 24, window_,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    }

    void Run(const std::string& line);

private:
    Placed& Control(const std::string& name) { return placed_.at(name); }
    Placed& Place(const std::string& name, IPropertyBag* bag);
    HWND BoxWindow(const std::string& target, Placed** owner);
    void Key(HWND window, WORD vk, wchar_t ch, bool makesChar);
    void Invoke(Placed& p, const std::string& member, WORD flags, VARIANT* value);

    std::string dir_;
    HWND window_ = nullptr;
    HWND neutral_ = nullptr;
    std::map<std::string, Placed> placed_;
    std::map<std::string, ComPtr<Bag>> files_;
    int next_ = 0;
};

Placed& Container::Place(const std::string& name, IPropertyBag* bag) {
    Placed& p = placed_[name];
    const RECT place{10, 10 + 80 * next_, 10 + 131, 10 + 80 * next_ + 57};
    ++next_;
    p.site = ComPtr<Site>::Adopt(new Site(name, window_, place));
    p.control = Server().Create();
    p.dispatch = p.control.As<IDispatch>(IID_IDispatch);
    ComPtr<ITypeInfo> info;
    p.dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Out());
    p.site->controlInfo = info;
    auto object = p.control.As<IOleObject>(IID_IOleObject);
    object->SetClientSite(static_cast<IOleClientSite*>(p.site.Get()));
    auto points = p.control.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    ComPtr<IConnectionPoint> events, notices;
    DWORD cookie = 0;
    points->FindConnectionPoint(tarvik::win32::ToGuid(tarvik::server::EventInterface().guid), events.Out());
    events->Advise(EventSink(name).Get(), &cookie);
    points->FindConnectionPoint(IID_IPropertyNotifySink, notices.Out());
    notices->Advise(static_cast<IPropertyNotifySink*>(p.site.Get()), &cookie);
    auto persist = p.control.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
    if (bag) persist->Load(bag, nullptr);
    else persist->InitNew();
    object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(p.site.Get()), 0, window_, &place);
    auto inPlace = p.control.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    inPlace->GetWindow(&p.surface);
    EnumChildWindows(p.surface, CollectBox, reinterpret_cast<LPARAM>(&p));
    Pump();
    return p;
}

HWND Container::BoxWindow(const std::string& target, Placed** owner) {
    const auto dot = target.find('.');
    Placed& p = Control(target.substr(0, dot));
    if (owner) *owner = &p;
    if (dot == std::string::npos) return p.surface;
    return p.boxes[target[dot + 5] - '1'];
}

void Container::Key(HWND window, WORD vk, wchar_t ch, bool makesChar) {
    SendMessageW(window, WM_KEYDOWN, vk, 1);
    Pump();
    if (makesChar) {
        SendMessageW(GetFocus(), WM_CHAR, ch, 1);
        Pump();
    }
    SendMessageW(GetFocus() ? GetFocus() : window, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    Pump();
}

void Container::Invoke(Placed& p, const std::string& member, WORD flags, VARIANT* value) {
    const std::wstring wide = Widened(member);
    LPOLESTR names[] = {const_cast<LPOLESTR>(wide.c_str())};
    DISPID id = 0;
    p.dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{value, flags == DISPATCH_PROPERTYPUT ? &put : nullptr, value ? 1u : 0u,
                      flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    tarvik::win32::OwnedVariant result;
    tarvik::win32::OwnedExceptionInfo exception;
    const HRESULT hr =
        p.dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                           flags == DISPATCH_PROPERTYGET ? result.Get() : nullptr, exception.Get(), nullptr);
    Pump();
    if (hr == DISP_E_EXCEPTION) {
        Line("  Error " + std::to_string(exception->scode & 0xFFFF) + ": " + Narrowed(exception->bstrDescription));
    } else if (flags == DISPATCH_PROPERTYGET) {
        Line("  = " + ValueText(*result.Get()));
    }
}

void Container::Run(const std::string& line) {
    std::istringstream in(line);
    std::string command, target;
    in >> command >> target;
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    Line("> " + line);
    if (command == "new") {
        Place(target, nullptr);
    } else if (command == "load") {
        Place(target, files_.at(rest).Get());
    } else if (command == "save") {
        Placed& p = Control(target);
        auto bag = ComPtr<Bag>::Adopt(new Bag());
        p.control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(bag.Get(), TRUE, TRUE);
        files_[rest] = bag;
        Pump();
    } else if (command == "today") {
        Server().FixToday(target);
    } else if (command == "focus") {
        SetFocus(target == "none" ? neutral_ : BoxWindow(target, nullptr));
        Pump();
    } else if (command == "select") {
        std::istringstream numbers(rest);
        int start = 0, length = 0;
        numbers >> start >> length;
        SendMessageW(BoxWindow(target, nullptr), EM_SETSEL, start, start + length);
    } else if (command == "type") {
        const std::wstring text = Widened(target.substr(1, target.size() - 2));
        for (wchar_t c : text) Key(GetFocus(), static_cast<WORD>(c), c, true);
    } else if (command == "key") {
        const std::map<std::string, WORD> keys{{"Left", VK_LEFT}, {"Right", VK_RIGHT},   {"Home", VK_HOME},
                                               {"End", VK_END},   {"Delete", VK_DELETE}, {"Backspace", VK_BACK}};
        const WORD vk = keys.at(target);
        Key(GetFocus(), vk, static_cast<wchar_t>(vk), vk == VK_BACK);
    } else if (command == "get" || command == "set") {
        const auto dot = target.find('.');
        Placed& p = Control(target.substr(0, dot));
        if (command == "get") {
            Invoke(p, target.substr(dot + 1), DISPATCH_PROPERTYGET, nullptr);
        } else {
            VARIANT value = ParseValue(rest);
            Invoke(p, target.substr(dot + 1), DISPATCH_PROPERTYPUT, &value);
            VariantClear(&value);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    if (FAILED(OleInitialize(nullptr))) return 2;
    tarvik::wintest::WatchMessageBoxes(NoteMessageBox);
    {
        Container container(".");
        std::ifstream script(argv[1]);
        std::string line;
        while (std::getline(script, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line.front() == '#') continue;
            container.Run(line);
            std::fflush(stdout);
        }
    }
    tarvik::wintest::StopWatchingMessageBoxes();
    OleUninitialize();
    return 0;
}
