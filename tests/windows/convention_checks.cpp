// COM conventions a client relies on, each a fault first seen from clients
// written elsewhere: the server stays loaded while its class object is held,
// malformed calls are refused, arguments convert as they do headless, an event
// handler may release the control, and the registration agrees with itself.
#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/server/registration.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "check.hpp"
#include "checks.hpp"
#include "container_support.hpp"
#include "dispatcher.hpp"
#include "event_sink.hpp"

namespace tarvik::wintest {
namespace {

using com::ComPtr;

// Raw COM calls, some deliberately malformed, are made to the registered server and their results
// compared with what COM promises a client. The checks that take an IDispatch work on the caller's
// control and may leave it changed, with another date, AutoSize off and a new extent; the
// lifetime, release and environment checks create what they need themselves. The lifetime check
// needs a server with no other live object, or its last answer would differ. The proxy check
// creates nothing and reads only the registry. Failures are counted, and a check returns early
// only when it lacks the object it needs.
CLSID ControlId() { return win32::ToGuid(server::ControlClass().guid); }
IID EventInterfaceId() { return win32::ToGuid(server::EventInterface().guid); }
DISPID IdOf(std::string_view name) { return server::MemberNamed(name)->dispid; }

HRESULT CanUnloadNow() {
    // GetModuleHandleW neither loads the library nor adds a reference, so asking does not itself
    // keep the server loaded. E_FAIL for a server that is not there differs from both S_OK and
    // S_FALSE, so either expectation then fails.
    HMODULE server = GetModuleHandleW(L"Tarvikon.ocx");
    if (server == nullptr) return E_FAIL;
    using Query = HRESULT(STDAPICALLTYPE*)();
    auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(server, "DllCanUnloadNow")));
    return query ? query() : E_FAIL;
}

DWORD Connect(IUnknown& control, REFIID point, IUnknown* sink) {
    ComPtr<IConnectionPoint> connection;
    EXPECT_OK(ComPtr<IUnknown>::Share(&control)
                  .As<IConnectionPointContainer>(IID_IConnectionPointContainer)
                  ->FindConnectionPoint(point, connection.Out()));
    // The cookie stays 0 when the point is not found; otherwise it is the number Unadvise needs to
    // end this connection.
    DWORD cookie = 0;
    if (connection) EXPECT_OK(connection->Advise(sink, &cookie));
    return cookie;
}

std::string RegistryDefault(const std::string& key) {
    wchar_t value[128] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, com::Widened(key).c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return "(none)";
    return com::Narrowed(std::wstring_view(value));
}

}  // namespace

// Run while no object of the server is alive: only the held class object keeps it loaded.
void CheckServerLifetime() {
    ComPtr<IClassFactory> factory;
    EXPECT_OK(CoGetClassObject(ControlId(), CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(factory.Out())));
    if (!factory) return;
    // S_FALSE means the server must stay: the class object counts although no control exists yet.
    EXPECT_EQ(Hex(CanUnloadNow()), Hex(S_FALSE));
    // The system unloads what says it may go; the held factory must still work afterwards.
    CoFreeUnusedLibrariesEx(0, 0);
    ComPtr<IDispatch> control;
    EXPECT_OK(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(control.Out())));
    control.Reset();
    // The control has come and gone, so its release must not have cancelled the factory's hold on
    // the server.
    EXPECT_EQ(Hex(CanUnloadNow()), Hex(S_FALSE));
    factory.Reset();
    // Nothing asks COM to unload between the release and this query, so the library is still
    // mapped and can answer for itself.
    EXPECT_EQ(Hex(CanUnloadNow()), Hex(S_OK));
}

void CheckMalformedCalls(IDispatch& control) {
    std::wstring name = L"Text";
    // The interface takes writable strings, hence a wstring's buffer and not a literal.
    LPOLESTR names[] = {name.data()};
    LPOLESTR none[] = {nullptr};
    DISPID id = 0;
    // Three different gaps: no array of names, an array holding a null name, and nowhere to put
    // the identifiers. The last is an output pointer and has its own error code.
    EXPECT_EQ(Hex(control.GetIDsOfNames(IID_NULL, nullptr, 1, LOCALE_USER_DEFAULT, &id)), Hex(E_INVALIDARG));
    EXPECT_EQ(Hex(control.GetIDsOfNames(IID_NULL, none, 1, LOCALE_USER_DEFAULT, &id)), Hex(E_INVALIDARG));
    EXPECT_EQ(Hex(control.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, nullptr)), Hex(E_POINTER));

    VARIANT value;
    VariantInit(&value);
    struct Case {
        DISPPARAMS params;
        const char* what;
    };
    // The fields run arguments, names, argument count, named count. So {&value, nullptr, 1, 1}
    // promises one name without an array to read it from, and the last case counts two names for a
    // single argument.
    const std::vector<Case> cases = {
        {{&value, nullptr, 1, 1}, "a named argument counted, no array"},
        {{nullptr, nullptr, 1, 0}, "an argument counted, no array"},
        {{&value, nullptr, 1, 2}, "more named arguments than arguments"},
    };
    for (const Case& c : cases) {
        std::fprintf(stderr, "malformed Invoke: %s\n", c.what);
        // Invoke takes a pointer to non-const parameters, so each constant case is copied first.
        DISPPARAMS params = c.params;
        EXPECT_EQ(Hex(control.Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                                     nullptr, nullptr, nullptr)),
                  Hex(E_INVALIDARG));
    }
    // Reading a property needs no arguments, yet the parameter block itself must still be given.
    EXPECT_EQ(Hex(control.Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, nullptr, &value,
                                 nullptr, nullptr)),
              Hex(E_INVALIDARG));
}

void CheckDispatchConventions(IDispatch& target) {
    Dispatcher control(target);
    // Only IID_NULL names the dispatch interface's own members.
    std::wstring name = L"Text";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    EXPECT_EQ(Hex(target.GetIDsOfNames(IID_IDispatch, names, 1, LOCALE_USER_DEFAULT, &id)),
              Hex(DISP_E_UNKNOWNINTERFACE));
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Hex(target.Invoke(DISPID_VALUE, IID_IDispatch, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                                nullptr, nullptr)),
              Hex(DISP_E_UNKNOWNINTERFACE));
    // IUnknown's and IDispatch's functions are not members of the control.
    for (const wchar_t* function :
         {L"QueryInterface", L"AddRef", L"Release", L"GetTypeInfoCount", L"GetTypeInfo", L"GetIDsOfNames", L"Invoke"}) {
        std::wstring text = function;
        LPOLESTR asked[] = {text.data()};
        id = 0;
        EXPECT_EQ(Hex(target.GetIDsOfNames(IID_NULL, asked, 1, LOCALE_USER_DEFAULT, &id)), Hex(DISP_E_UNKNOWNNAME));
        EXPECT_EQ(id, DISPID_UNKNOWN);
    }
    // A method's arguments by name: their positions.
    std::wstring popup = L"PopupMenu", flags = L"Flags", nothing = L"Nothing";
    LPOLESTR arguments[] = {popup.data(), flags.data(), nothing.data()};
    DISPID ids[3] = {};
    EXPECT_EQ(Hex(target.GetIDsOfNames(IID_NULL, arguments, 3, LOCALE_USER_DEFAULT, ids)), Hex(DISP_E_UNKNOWNNAME));
    EXPECT_EQ(ids[0], IdOf("PopupMenu"));
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], DISPID_UNKNOWN);

    auto* stale = reinterpret_cast<ITypeInfo*>(0x1234);
    EXPECT_EQ(Hex(target.GetTypeInfo(1, LOCALE_USER_DEFAULT, &stale)), Hex(DISP_E_BADINDEX));
    EXPECT_TRUE(stale == nullptr);

    // Arguments convert as the windowless control converts them, whatever the system's locale reads.
    struct Case {
        const wchar_t* text;
        long scode;  // 0: taken
        short day;
    };
    const std::vector<Case> cases = {
        {L"1,5", MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, kTypeMismatch), 0},
        {L"1,000", MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, kTypeMismatch), 0},
        {L"1.5", 0, 2},
        {L" 7 ", 0, 7},
        {L"12", 0, 12},
    };
    EXPECT_OK(control.Put(DISPID_VALUE, Text(L"1/1/2000")).hr);
    for (const Case& c : cases) {
        std::fprintf(stderr, "Dia = \"%s\"\n", com::Narrowed(std::wstring_view(c.text)).c_str());
        VARIANT text = Text(c.text);
        const Outcome put = control.Put(IdOf("Dia"), text);
        VariantClear(&text);
        if (c.scode == 0) {
            EXPECT_OK(put.hr);
            const Outcome day = control.Get(IdOf("Dia"));
            EXPECT_EQ(V_VT(&day.value) == VT_I2 ? V_I2(&day.value) : -1, c.day);
        } else {
            EXPECT_EQ(Hex(put.hr), Hex(DISP_E_EXCEPTION));
            EXPECT_EQ(Hex(put.exception.scode), Hex(c.scode));
        }
    }
    // A method's optional argument given by name.
    VARIANT menu;
    VariantInit(&menu);
    V_VT(&menu) = VT_DISPATCH;
    V_DISPATCH(&menu) = &target;
    VARIANT y = Long(10);
    VARIANT named[] = {y, menu};
    DISPID at[] = {3};
    DISPPARAMS call{named, at, 2, 1};
    EXCEPINFO exception{};
    EXPECT_OK(target.Invoke(IdOf("PopupMenu"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &call, nullptr,
                            &exception, nullptr));

    // The largest extent a container can set is held to the largest size the layout
    // holds (8,000,000 twips, 14,111,111 HIMETRIC), never wrapped round.
    EXPECT_OK(control.Put(IdOf("AutoSize"), Bool(false)).hr);
    auto object = ComPtr<IDispatch>::Share(&target).As<IOleObject>(IID_IOleObject);
    SIZEL huge{0x7FFFFFFF, 0x7FFFFFFF}, read{};
    EXPECT_OK(object->SetExtent(DVASPECT_CONTENT, &huge));
    EXPECT_OK(object->GetExtent(DVASPECT_CONTENT, &read));
    EXPECT_EQ(read.cx, 14111111);
    EXPECT_EQ(read.cy, 14111111);
    SIZEL usual{3466, 1508};
    EXPECT_OK(object->SetExtent(DVASPECT_CONTENT, &usual));
    EXPECT_OK(object->GetExtent(DVASPECT_CONTENT, &read));
    EXPECT_EQ(read.cx, 3466);
}

// Each connection point lists its connections, a reference to each sink with its cookie.
void CheckConnections(IDispatch& control) {
    const auto first = ComPtr<ChangeSink>::Adopt(new ChangeSink());
    const auto second = ComPtr<ChangeSink>::Adopt(new ChangeSink());
    // Both points must list nothing at first; only the event point goes on to have sinks
    // connected.
    for (const IID& point : {EventInterfaceId(), IID_IPropertyNotifySink}) {
        ComPtr<IConnectionPoint> connection;
        EXPECT_OK(ComPtr<IDispatch>::Share(&control)
                      .As<IConnectionPointContainer>(IID_IConnectionPointContainer)
                      ->FindConnectionPoint(point, connection.Out()));
        if (!connection) continue;
        // This expects a control without connections, so a sink left connected to either point by
        // an earlier check would fail it.
        ComPtr<IEnumConnections> empty;
        EXPECT_OK(connection->EnumConnections(empty.Out()));
        CONNECTDATA data[3] = {};
        // Starts at 9 so that the 0 expected below has to come from the enumerator.
        ULONG fetched = 9;
        if (empty) EXPECT_EQ(Hex(empty->Next(3, data, &fetched)), Hex(S_FALSE));
        EXPECT_EQ(fetched, 0ul);
        if (point != EventInterfaceId()) continue;  // our sinks are no property-notice sinks
        DWORD cookies[2] = {};
        EXPECT_OK(connection->Advise(static_cast<IDispatch*>(first.Get()), &cookies[0]));
        EXPECT_OK(connection->Advise(static_cast<IDispatch*>(second.Get()), &cookies[1]));
        ComPtr<IEnumConnections> list;
        EXPECT_OK(connection->EnumConnections(list.Out()));
        if (!list) continue;
        // Three are asked for and two exist: S_FALSE says the list ran short, while the count says
        // how many entries are filled.
        EXPECT_EQ(Hex(list->Next(3, data, &fetched)), Hex(S_FALSE));
        EXPECT_EQ(fetched, 2ul);
        // The second bound keeps the index inside the two cookies even if more entries come back.
        for (ULONG i = 0; i < fetched && i < 2; ++i) {
            EXPECT_EQ(data[i].dwCookie, cookies[i]);
            EXPECT_TRUE(data[i].pUnk != nullptr);
            // Next gives the caller a reference of its own to each sink, which has to be released
            // here.
            if (data[i].pUnk) data[i].pUnk->Release();
        }
        ComPtr<IEnumConnections> copy;
        EXPECT_OK(list->Reset());
        EXPECT_OK(list->Skip(1));
        // The clone must copy the position too. After Reset and Skip(1) it starts at the second
        // connection, so its first entry carries cookies[1].
        EXPECT_OK(list->Clone(copy.Out()));
        if (copy) {
            // The count may be left null only because exactly one entry is asked for.
            EXPECT_OK(copy->Next(1, data, nullptr));
            EXPECT_EQ(data[0].dwCookie, cookies[1]);
            if (data[0].pUnk) data[0].pUnk->Release();
        }
        // Both sinks are disconnected, so checks that follow on this control find no connection
        // from here.
        EXPECT_OK(connection->Unadvise(cookies[0]));
        EXPECT_OK(connection->Unadvise(cookies[1]));
    }
}

// A handler of Change that releases the caller's only reference, during a Text write with no container.
void CheckReleaseFromChange() {
    const auto sink = ComPtr<ChangeSink>::Adopt(new ChangeSink());
    ComPtr<IDispatch> control = NewControl<IDispatch>(IID_IDispatch);
    if (!control) return;
    Connect(*control.Get(), EventInterfaceId(), static_cast<IDispatch*>(sink.Get()));
    IDispatch* only = control.Detach();
    bool released = false;
    sink->onChange = [&] {
        only->Release();
        released = true;
    };
    VARIANT text = Text(L"2/3/2004");
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{&text, &put, 1, 1};
    EXPECT_OK(only->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                           nullptr));
    VariantClear(&text);
    // The write goes on after the first Change, which released the object: it lives until the call returns.
    EXPECT_TRUE(released);
}

// The shipped server takes today from the clock, whatever the environment says.
void CheckNoEnvironment() {
    SetEnvironmentVariableW(L"TARVIK_TODAY", L"2001-02-03");
    ComPtr<IDispatch> control = NewControl<IDispatch>(IID_IDispatch);
    SetEnvironmentVariableW(L"TARVIK_TODAY", nullptr);
    if (!control) return;
    Dispatcher dispatcher(*control.Get());
    EXPECT_TRUE(ShowsToday(dispatcher));
}

// The two proxy keys of each interface name the same class.
void CheckProxyRegistration() {
    for (const server::TypeDescription* described : {&server::DispatchInterface(), &server::EventInterface()}) {
        const std::string key = "Interface\\" + server::GuidText(described->guid);
        std::fprintf(stderr, "proxy keys of %s\n", std::string(described->name).c_str());
        // The keys are compared with each other and not with a fixed class, so the check does not
        // depend on which proxy the registration names.
        EXPECT_EQ(RegistryDefault(key + "\\ProxyStubClsid"), RegistryDefault(key + "\\ProxyStubClsid32"));
    }
}

}  // namespace tarvik::wintest
