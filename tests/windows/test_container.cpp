// tarvik-container-test: the project's own container. It places controls in its
// window on tarvik.exe's sites (ambient properties, an extender with a data
// binding) with a property bag of its own that keeps the VARIANTs as written, replays a scenario script through real
// window messages (key messages sent to the boxes, the window focus moved between them and out of the control), and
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
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <tarvik/com/com_object.hpp>
#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "container_objects.hpp"
#include "container_support.hpp"
#include "variant_bag.hpp"

using tarvik::com::Bstr;
using tarvik::com::ComPtr;
using tarvik::com::Narrowed;
using tarvik::com::Widened;

namespace {

void Line(const std::string& text) { std::printf("%s\n", text.c_str()); }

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

// ---- One control on the container's form: tarvik.exe's site, with no frame, and its event sink

using tarvik::host::win32::ControlSite;

ComPtr<IDispatch> EventSink(const std::string& name) {
    const IID events = tarvik::win32::ToGuid(tarvik::server::EventInterface().guid);
    return tarvik::host::win32::NewEventSink(events, [name](DISPID id, std::span<int16_t> args) {
        switch (id) {
        case 1: Line("  Event " + name + ".Change"); break;
        case 2:
            Line("  Event " + name + ".KeyDown KeyCode=" + std::to_string(args[0]) +
                 " Shift=" + std::to_string(args[1]));
            break;
        case 3: Line("  Event " + name + ".KeyPress KeyAscii=" + std::to_string(args[0])); break;
        case 4:
            Line("  Event " + name + ".KeyUp KeyCode=" + std::to_string(args[0]) + " Shift=" + std::to_string(args[1]));
            break;
        default: break;
        }
    });
}

struct Placed {
    ComPtr<ControlSite> site;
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
    std::map<std::string, ComPtr<tarvik::wintest::VariantBag>> files_;
    int next_ = 0;
};

Placed& Container::Place(const std::string& name, IPropertyBag* bag) {
    Placed& p = placed_[name];
    const RECT place{10, 10 + 80 * next_, 10 + 131, 10 + 80 * next_ + 57};
    ++next_;
    tarvik::host::win32::SiteEvents siteEvents{
        [] { return true; },
        [name](const std::string& property) { Line("  PropertyChanged " + name + "." + property); },
        [name] { Line("  DataChanged " + name); }};
    p.site = ComPtr<ControlSite>::Adopt(new ControlSite(name, window_, {}, place, std::move(siteEvents)));
    p.control = Server().Create();
    p.dispatch = p.control.As<IDispatch>(IID_IDispatch);
    p.site->Seat(p.control);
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
    tarvik::com::OwnedVariant result;
    tarvik::com::OwnedExceptionInfo exception;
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
        auto bag = ComPtr<tarvik::wintest::VariantBag>::Adopt(new tarvik::wintest::VariantBag());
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
