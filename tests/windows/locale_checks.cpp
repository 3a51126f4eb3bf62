// The registered library as hosts in other locales and other apartments find it.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdio>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include <tarvik/server/win32/tarvik_interface.hpp>
#include "check.hpp"
#include "checks.hpp"

namespace tarvik::wintest {

namespace {

using com::ComPtr;
using win32::ToGuid;

// What a call from a multithreaded apartment gave back.
struct RemoteCall {
    IStream* marshalled = nullptr;
    HRESULT unmarshalled = E_FAIL;
    HRESULT called = E_FAIL;
    short day = 0;
};

DWORD WINAPI CallFromFreeThread(void* parameter) {
    auto& call = *static_cast<RemoteCall*>(parameter);
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    {
        ComPtr<win32::ITarvik> proxy;
        call.unmarshalled = CoGetInterfaceAndReleaseStream(call.marshalled, ToGuid(server::DispatchInterface().guid),
                                                           reinterpret_cast<void**>(proxy.Out()));
        if (proxy) call.called = proxy->get_Dia(&call.day);
    }
    CoUninitialize();
    return 0;
}

// The control's apartment serves the call: its thread keeps taking messages meanwhile.
void WaitServing(HANDLE thread) {
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, 30000, QS_ALLINPUT);
        if (woke != WAIT_OBJECT_0 + 1) return;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

void CheckCrossApartment(IDispatch& control) {
    const IID iid = ToGuid(server::DispatchInterface().guid);
    ComPtr<win32::ITarvik> tarvik;
    EXPECT_OK(control.QueryInterface(iid, reinterpret_cast<void**>(tarvik.Out())));
    if (!tarvik) return;
    RemoteCall call;
    // Marshalling _Tarvik goes through the automation marshaler, which reads the registered library.
    EXPECT_OK(CoMarshalInterThreadInterfaceInStream(iid, tarvik.Get(), &call.marshalled));
    if (call.marshalled == nullptr) return;
    HANDLE thread = CreateThread(nullptr, 0, CallFromFreeThread, &call, 0, nullptr);
    EXPECT_TRUE(thread != nullptr);
    if (thread == nullptr) return;
    WaitServing(thread);
    CloseHandle(thread);
    EXPECT_OK(call.unmarshalled);
    EXPECT_OK(call.called);
    short day = 0;
    EXPECT_OK(tarvik->get_Dia(&day));
    EXPECT_EQ(call.day, day);
}

}  // namespace

void CheckLocales(IDispatch& control) {
    const server::Library& described = server::TypeLibrary();
    // The neutral locale, the library's own, Spanish of Spain (traditional and modern) and German.
    for (const LCID locale : {0x0000, 0x0409, 0x040A, 0x0C0A, 0x0407}) {
        ComPtr<ITypeLib> library;
        const HRESULT hr = LoadRegTypeLib(ToGuid(described.guid), described.majorVersion, described.minorVersion,
                                          locale, library.Out());
        if (FAILED(hr))
            std::fprintf(stderr, "LoadRegTypeLib for locale 0x%04lX:\n", static_cast<unsigned long>(locale));
        EXPECT_OK(hr);
    }
    CheckCrossApartment(control);
}

}  // namespace tarvik::wintest
