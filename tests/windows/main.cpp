// tarvik-com-test: drives the registered Tarvikon.ocx as a host would, through COM.
#include <windows.h>
#include <objbase.h>

#include <cstdio>

#include <tarvik/server/guids.hpp>
#include <tarvik/server/registration.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "check.hpp"
#include "checks.hpp"
#include "com_ptr.hpp"
#include "wide_text.hpp"

namespace tarvik::wintest {

namespace {

void Run() {
    CLSID clsid{};
    EXPECT_OK(CLSIDFromProgID(win32::Widened(server::ProgId()).c_str(), &clsid));
    EXPECT_TRUE(clsid == win32::ToGuid(server::ControlClass().guid));

    CheckServerLifetime();
    CheckTypeLibrary();
    CheckProxyRegistration();

    win32::ComPtr<IDispatch> control;
    EXPECT_OK(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(control.Out())));
    if (!control) return;
    CheckAutomation(*control.Get());
    CheckEvents(*control.Get());
    CheckMalformedCalls(*control.Get());
    CheckDispatchConventions(*control.Get());
    CheckConnections(*control.Get());
    CheckReleaseFromChange();
    CheckNoEnvironment();
    CheckLocales(*control.Get());
    CheckTextValues(*control.Get());
    CheckStandardFont();
}

}  // namespace

}  // namespace tarvik::wintest

int main() {
    if (FAILED(CoInitialize(nullptr))) return 2;
    tarvik::wintest::Run();
    CoUninitialize();
    return tarvik::wintest::Verdict();
}
