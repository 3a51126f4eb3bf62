// tarvik-com-test: drives the registered Tarvikon.ocx as a host would, through COM.
#include <windows.h>
#include <objbase.h>

#include <cstdio>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/guids.hpp>
#include <tarvik/server/registration.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "check.hpp"
#include "checks.hpp"
#include "container_support.hpp"

namespace tarvik::wintest {

namespace {

void Run() {
    CheckComSupport();

    CLSID clsid{};
    EXPECT_OK(CLSIDFromProgID(com::Widened(server::ProgId()).c_str(), &clsid));
    EXPECT_TRUE(clsid == win32::ToGuid(server::ControlClass().guid));

    CheckServerLifetime();
    CheckTypeLibrary();
    CheckProxyRegistration();

    com::ComPtr<IDispatch> control = NewControl<IDispatch>(IID_IDispatch);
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
