// The four exports of an in-process server, DllInstall for per-user registration, and the module's entry.
#include <windows.h>
#include <objbase.h>
#include <olectl.h>

#include <tarvik/platform/win32/window_site.hpp>
#include <tarvik/server/type_library.hpp>
#include "server/win32/class_factory.hpp"
#include "server/win32/guid_conversion.hpp"
#include "server/win32/server_module.hpp"
#include "server/win32/server_registration.hpp"

using namespace tarvik::win32;

// The C++ runtime's reserve for exceptions, allocated at each load and otherwise never freed.
namespace __gnu_cxx {
void __freeres() noexcept;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        SetServerModule(module);
        DisableThreadLibraryCalls(module);
    } else if (reason == DLL_PROCESS_DETACH) {
        // A later load of the module registers its window classes afresh.
        tarvik::win32::UnregisterWindowClasses();
        // Unloaded while the process goes on (a container freeing unused libraries):
        // what the module kept for its life would stay behind with each load.
        if (reserved == nullptr) {
            tarvik::win32::ReleaseGdiObjects();
            __gnu_cxx::__freeres();
        }
    }
    return TRUE;
}

STDAPI DllCanUnloadNow() { return ServerInUse() || AccessibleObjectsInUse() ? S_FALSE : S_OK; }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (clsid != ToGuid(tarvik::server::ControlClass().guid)) return CLASS_E_CLASSNOTAVAILABLE;
    return TarvikClassFactory().QueryInterface(iid, out);
}

STDAPI DllRegisterServer() { return RegisterServer(); }

STDAPI DllUnregisterServer() { return UnregisterServer(); }

// regsvr32 /n /i:user registers for the current user only, /u /n /i:user removes that again;
// no command line stands for the machine-wide registration, as regsvr32 /i without /n asks.
STDAPI DllInstall(BOOL install, LPCWSTR commandLine) {
    RegistrationScope scope = RegistrationScope::Machine;
    if (commandLine != nullptr && *commandLine != L'\0') {
        if (CompareStringOrdinal(commandLine, -1, L"user", -1, TRUE) != CSTR_EQUAL) return E_INVALIDARG;
        scope = RegistrationScope::User;
    }
    return install ? RegisterServer(scope) : UnregisterServer(scope);
}
